#pragma once
// What the two F10 page views build alike: the boxed tab bar over a paging area, the white pages in it,
// their heights, reading a reply's first set, placeholders that move down as replies arrive, and a
// caption beside a read-only text. Each view keeps its own pages, fields and order; these only build.
// Main thread only.
#include "platform/graphics/Geometry.h"
#include "stock/f10/F10Style.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTSubMenuView;
class RMQTTCRS;
class SubMenuViewDelegate;
class UILabel;
class UIScrollView;
class UIScrollViewDelegate;
class UITextView;
class UIView;

namespace F10PageParts {

using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;

// The tab bar across the top, in the boxed style, tab 0 lit; titleCount is the bar's colour scheme.
std::shared_ptr<RMQTSubMenuView> tabBar(double width, double height, const std::vector<std::string>& titles, int titleCount,
    std::weak_ptr<SubMenuViewDelegate> delegate);
// The paging area under the tab bar, with no scroll indicators and a clear background.
std::shared_ptr<UIScrollView> pagingArea(const CGRect& frame, bool bounces, std::weak_ptr<UIScrollViewDelegate> delegate);
// A white page added to the paging area.
std::shared_ptr<UIView> addPage(UIScrollView& area, const CGRect& frame);
// The loading layer laid over the top of a page until its first reply.
F10Style::LoadingOverlay showLoading(UIView& page, double width, double height);
// Takes the loading layer off for good, at a page's first reply.
void dropLoading(F10Style::LoadingOverlay& overlay);
// The page the paging area shows after the user swiped.
int pageInFront(const UIScrollView& area);
void setPageHeight(UIView& page, double height);
// The view and its paging area made as high as the front page plus the tab bar; with no page height (an
// index out of range), the paging area only follows the view's height.
void fitToPage(UIView& view, UIScrollView& area, double tabBarHeight, std::optional<double> pageHeight);

// The first set of a reply, if any.
std::shared_ptr<RMQTTCRS> firstSet(const Sets& sets);
// The same, its cursor on the first row.
std::shared_ptr<RMQTTCRS> firstSetFromTop(const Sets& sets);
bool hasRows(const RMQTTCRS* set);
inline bool hasRows(const std::shared_ptr<RMQTTCRS>& set) { return hasRows(set.get()); }
// The field of the current row; empty when there is no row or no such field.
std::string fieldText(const RMQTTCRS* set, const char* field);
inline std::string fieldText(const std::shared_ptr<RMQTTCRS>& set, const char* field) { return fieldText(set.get(), field); }

// Takes a placeholder off its page for good.
void takeOff(std::shared_ptr<UIView>& view);
// Places a placeholder at y if it still exists.
void moveTo(const std::shared_ptr<UIView>& view, double y);
// Places it at h; the running height moves on by its height either way.
void placeNext(const std::shared_ptr<UIView>& view, double& h, double height);

// A caption in 18-point text on white; wrapped over as many lines as it needs when wrap is set.
std::shared_ptr<UILabel> caption(const CGRect& frame, const std::string& text, bool wrap);
// A read-only text view in 18-point text on white, empty.
std::shared_ptr<UITextView> readOnlyText(const CGRect& frame);

// A caption at captionX and its read-only text at textX, both as high as the text needs but at least
// minimumHeight, added at h; h moves below them.
struct CaptionedText {
    double captionX;
    double captionWidth;
    double textX;
    double textWidth;
    double minimumHeight;
    bool wrapCaption;
    bool clipsText;
};
void addCaptionedText(UIView& page, double& h, const CaptionedText& shape, const std::string& title, const std::string& text);

}
