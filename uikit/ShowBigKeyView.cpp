/*
 * Builds the pop-up for one key: a picture fills the view's bounds and the letter label lies on
 * top of it. The constructor does all the building; showInView only attaches the finished view.
 */
#include "uikit/ShowBigKeyView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// Q and A get the left picture, P and L the right one; any other title, a lower-case letter
// included, gets the middle one.
std::string pictureFor(const std::string& title)
{
    if (title == "Q" || title == "A")
        return "letter_left_iOS.png";
    if (title == "P" || title == "L")
        return "letter_right_iOS.png";
    return "letter_middle_iOS.png";
}

}

ShowBigKeyView::ShowBigKeyView(const CGRect& frame, const std::string& title) : UIView(frame)
{
    m_imageView = std::make_shared<UIImageView>(bounds());
    m_imageView->setImage(UIImage::imageNamed(pictureFor(title)));
    addSubview(m_imageView);

    m_lbl_key = std::make_shared<UILabel>(CGRectMake(0, 0, 48, 48));
    m_lbl_key->setTextAlignment(NSTextAlignmentCenter);
    m_lbl_key->setBackgroundColor(UIColor::clearColor());
    m_lbl_key->setFont(UIFont::systemFontOfSize(36));
    m_lbl_key->setTextColor(UIColor::blackColor());
    m_lbl_key->setText(title);
    m_imageView->addSubview(m_lbl_key);
}

void ShowBigKeyView::showInView(UIView& view)
{
    // The parent is given a shared pointer to this view; if none can be had, nothing is added.
    auto self = sharedAs<UIView>();
    if (self)
        view.addSubview(self);
}
