#pragma once
// A text page of the customer-service menu (the description of the services): a title label over a
// read-only text fed by the request its menu item's link names, sent when the view has loaded and again
// by the refresh button. Main thread only.
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>

class KAVTCRS;
class UILabel;
class UITextView;

class KAVContentViewController : public KAVViewControllers {
public:
    static constexpr const char* kDescriptionLink = "newscontent?tc_mfuncno=802&tc_sfuncno=15&KAv_fdesc=1";
    static constexpr const char* kWaiting = "正在请求数据，请等待...";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The page's text from the reply's first set: its error message, "没有相关信息" for no records, or
    // each record's text (the one field, else "content", else field 1) with an empty line between.
    static std::string descriptionText(KAVTCRS& set);

    const std::shared_ptr<UILabel>& m_title() const { return m_titleLabel; }
    const std::shared_ptr<UITextView>& textContentView() const { return m_text; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UITextView> m_text;
};
