#pragma once
// Ready-configured controls for the trade, fund and service screens, and two image and text helpers.
// A factory answers null when the control cannot be made (an image name without an image, for one).
// Main thread only.
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

#include <memory>
#include <string>
#include <vector>

class UIAlertView;
class UIAlertViewDelegate;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;
class UITextView;
class UIView;

class RMQTUIUtility {
public:
    // Font sizes are points of the system font.
    static std::shared_ptr<UILabel> createLabel(const CGRect& frame, const std::string& title, const UIColor& titleColor,
        const UIColor& backgroundColor, int fontSize, NSTextAlignment alignment);
    // The application picture of that name; null when there is none.
    static std::shared_ptr<UIImage> createImage(const std::string& name);
    // Background pictures for the normal and selected states, each only when its name is not "".
    static std::shared_ptr<UIButton> createButton(const CGRect& frame, UIButtonType type, const std::string& title, int fontSize,
        const std::string& normalImage, const std::string& selectedImage, UIControl::Action action);
    // The action runs when editing ends with the return key.
    static std::shared_ptr<UITextField> createTextField(const CGRect& frame, const std::string& placeholder, UITextBorderStyle style,
        int fontSize, UIControl::Action action);
    static std::shared_ptr<UIView> createView(const CGRect& frame, const UIColor& background);
    static std::shared_ptr<UIScrollView> createScrollView(const CGRect& frame, const UIColor& backgroundColor, CGSize contentSize);
    static std::shared_ptr<UIImageView> createImageView(const CGRect& frame, const std::string& imageName, const UIColor& backgroundColor);
    static std::shared_ptr<UITextView> createTextView(const CGRect& frame, const std::string& content, int fontSize, CGSize contentSize,
        const UIColor& backgroundColor);
    // Separator insets zero, as on every system version we emulate.
    static std::shared_ptr<UITableView> createTableView(const CGRect& frame, UITableViewStyle style, const UIColor& backgroundColor,
        std::weak_ptr<UITableViewDelegate> delegate, std::weak_ptr<UITableViewDataSource> dataSource);
    // Shows at once an alert with the title, message, delegate, cancel button and one button with an empty
    // title; the frame, choices and callback play no part.
    static std::shared_ptr<UIAlertView> createChooseDialog(const CGRect& frame, const std::string& title, const std::string& content,
        const std::string& cancelTitle, const std::vector<std::string>& choices, std::weak_ptr<UIAlertViewDelegate> delegate);
    // The image itself when neither side exceeds the resolution; else redrawn at scale 1 with its longer
    // side equal to the resolution and the same aspect ratio.
    static std::shared_ptr<UIImage> scaleImage(const std::shared_ptr<UIImage>& image, int resolution);
    // The width of the text in the system font of that size, within a box of 1000 x 100.
    CGFloat caculateCellWidth(const std::string& text, int fontSize) const;
};

// The application's containsString: case-insensitive; an empty needle answers NO.
bool containsString(std::string_view text, std::string_view needle);
