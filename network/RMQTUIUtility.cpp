/*
 * Builds controls in one call each and hands them back as shared pointers. Adding them to a parent
 * view is left to the caller, except that the alert is shown before it is returned. The image view
 * depends on the picture lookup and is not made without a picture. The other helpers shrink a
 * picture to a side limit, measure text and search without regard to case; no state is kept
 * between calls.
 */
#include "network/RMQTUIUtility.h"

#include "platform/foundation/StringUtilities.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIView.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UILabel> RMQTUIUtility::createLabel(const CGRect& frame, const std::string& title, const UIColor& titleColor,
    const UIColor& backgroundColor, int fontSize, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>(frame);
    label->setText(title);
    label->setTextColor(titleColor);
    label->setBackgroundColor(backgroundColor);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<UIImage> RMQTUIUtility::createImage(const std::string& name)
{
    auto image = UIImage::imageNamed(name);
    // The lookup can answer a placeholder picture instead of null, so both cases are folded into
    // null here. createImageView relies on this to notice a missing picture.
    return image && !image->isPlaceholder() ? image : nullptr;
}

std::shared_ptr<UIButton> RMQTUIUtility::createButton(const CGRect& frame, UIButtonType type, const std::string& title, int fontSize,
    const std::string& normalImage, const std::string& selectedImage, UIControl::Action action)
{
    auto button = UIButton::buttonWithType(type);
    button->setFrame(frame);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(fontSize));
    button->setTitle(title, UIControlStateNormal);
    if (!normalImage.empty())
        button->setBackgroundImage(UIImage::imageNamed(normalImage), UIControlStateNormal);
    if (!selectedImage.empty())
        button->setBackgroundImage(UIImage::imageNamed(selectedImage), UIControlStateSelected);
    // The action runs when a touch that began on the button is lifted inside it.
    button->addTarget(std::move(action), UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UITextField> RMQTUIUtility::createTextField(const CGRect& frame, const std::string& placeholder, UITextBorderStyle style,
    int fontSize, UIControl::Action action)
{
    auto field = std::make_shared<UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(style);
    field->setFont(UIFont::systemFontOfSize(fontSize));
    field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    field->addTarget(std::move(action), UIControlEventEditingDidEndOnExit);
    return field;
}

std::shared_ptr<UIView> RMQTUIUtility::createView(const CGRect& frame, const UIColor& background)
{
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(background);
    return view;
}

std::shared_ptr<UIScrollView> RMQTUIUtility::createScrollView(const CGRect& frame, const UIColor& backgroundColor, CGSize contentSize)
{
    auto scrollView = std::make_shared<UIScrollView>(frame);
    scrollView->setBackgroundColor(backgroundColor);
    scrollView->setContentSize(contentSize);
    return scrollView;
}

std::shared_ptr<UIImageView> RMQTUIUtility::createImageView(const CGRect& frame, const std::string& imageName, const UIColor& backgroundColor)
{
    // The picture is looked up before the view is built, so a missing one yields null instead of
    // an empty view; callers must check before adding the result to a parent.
    auto image = createImage(imageName);
    if (!image)
        return nullptr;
    auto imageView = std::make_shared<UIImageView>(frame);
    imageView->setImage(image);
    // Width and height stretch independently to fill the frame: a 100 x 50 picture in an 80 x 80
    // frame is drawn square.
    imageView->setContentMode(UIViewContentMode::ScaleToFill);
    imageView->setBackgroundColor(backgroundColor);
    return imageView;
}

std::shared_ptr<UITextView> RMQTUIUtility::createTextView(const CGRect& frame, const std::string& content, int fontSize, CGSize contentSize,
    const UIColor& backgroundColor)
{
    auto textView = std::make_shared<UITextView>(frame);
    textView->setText(content);
    textView->setFont(UIFont::systemFontOfSize(fontSize));
    textView->setContentSize(contentSize);
    textView->setBackgroundColor(backgroundColor);
    return textView;
}

std::shared_ptr<UITableView> RMQTUIUtility::createTableView(const CGRect& frame, UITableViewStyle style, const UIColor& backgroundColor,
    std::weak_ptr<UITableViewDelegate> delegate, std::weak_ptr<UITableViewDataSource> dataSource)
{
    auto tableView = std::make_shared<UITableView>(frame, style);
    tableView->setBackgroundColor(backgroundColor);
    // Both arrive as weak pointers, which carry no ownership, so the caller must keep the delegate
    // and the data source alive while the table is in use.
    tableView->setDelegate(std::move(delegate));
    tableView->setDataSource(std::move(dataSource));
    tableView->setSeparatorInset(UIEdgeInsetsZero);
    return tableView;
}

std::shared_ptr<UIAlertView> RMQTUIUtility::createChooseDialog(const CGRect&, const std::string& title, const std::string& content,
    const std::string& cancelTitle, const std::vector<std::string>&, std::weak_ptr<UIAlertViewDelegate> delegate)
{
    auto alert = std::make_shared<UIAlertView>(title, content, std::move(delegate), cancelTitle, std::vector<std::string> { "" });
    alert->show();
    return alert;
}

std::shared_ptr<UIImage> RMQTUIUtility::scaleImage(const std::shared_ptr<UIImage>& image, int resolution)
{
    // A null picture comes back as null, and a limit of zero or less means no scaling, since it
    // could not give a bitmap with any area.
    if (!image || resolution <= 0)
        return image;
    CGSize size = image->size();
    if (size.width <= resolution && size.height <= resolution)
        return image;
    // The ratio picks the side that gets the limit, and the other side follows, rounded to whole
    // units. With a limit of 500, 2000 x 1000 has ratio 2 and becomes 500 x 250; 900 x 1200 has
    // ratio 0.75 and becomes 375 x 500. A square takes the second branch and ends with both sides
    // at the limit.
    CGFloat ratio = size.width / size.height;
    CGSize scaled = ratio > 1 ? CGSizeMake(resolution, std::round(resolution / ratio)) : CGSizeMake(std::round(resolution * ratio), resolution);
    auto context = CGContext::bitmap(scaled, 1);
    // Without a bitmap the answer is null, not the original picture, so a caller that passed a
    // valid picture must still check.
    if (!context)
        return nullptr;
    context->drawImage(CGRectMake(0, 0, scaled.width, scaled.height), *image);
    return context->makeImage();
}

CGFloat RMQTUIUtility::caculateCellWidth(const std::string& text, int fontSize) const
{
    // The size must match the font the cell draws with, or the measured width will not fit its
    // text.
    TextStyle style { UIFont::systemFontOfSize(fontSize) };
    return TextLayout::sizeOfText(text, CGSizeMake(1000, 100), style).width;
}

bool containsString(std::string_view text, std::string_view needle)
{
    // find reports an empty needle at position 0, so without this test every text would match.
    if (needle.empty())
        return false;
    // Both sides are lowered first: "Order 600A" and "600a" meet at position 6, which answers
    // true.
    return lowercaseString(text).find(lowercaseString(needle)) != std::string::npos;
}
