// Where a button puts its picture and title under image and title insets.
#include "platform/graphics/ImageCatalog.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UIButton> button(CGSize size, CGSize picture, UIEdgeInsets imageInsets, const std::string& title = {})
{
    std::string name = "test_inset_" + std::to_string(int(picture.width)) + "x" + std::to_string(int(picture.height));
    ImageCatalog::registerImage(name, picture, [](CGContext&, CGSize) { });
    auto b = std::make_shared<UIButton>(CGRectMake(0, 0, size.width, size.height));
    b->setImage(UIImage::imageNamed(name), UIControlStateNormal);
    if (!title.empty())
        b->setTitle(title, UIControlStateNormal);
    b->setImageEdgeInsets(imageInsets);
    b->layoutIfNeeded();
    return b;
}

TEST(UIButtonInsetsTest, ThePictureStaysInsideTheContentLessItsImageInsets)
{
    struct Case {
        const char* name;
        CGSize size;
        CGSize picture;
        UIEdgeInsets insets;
        const char* title;
        CGRect expected;
    };
    const Case cases[] = {
        // Unequal insets move the picture by half their difference while it stays inside.
        { "moved by half", { 100, 40 }, { 20, 20 }, { 0, 20, 0, 0 }, "", CGRectMake(50, 10, 20, 20) },
        { "no insets", { 100, 40 }, { 20, 20 }, {}, "", CGRectMake(40, 10, 20, 20) },
        // A title beside it would push it out of a narrow column: it is held at the column's edge.
        { "held in its column beside a title", { 67.5, 60 }, { 25, 25 }, { 0, 21.25, 35, 21.25 }, "行情", CGRectMake(21.25, 0, 25, 25) },
        // Less room than the picture needs: it is shrunk to the room.
        { "shrunk to fit", { 58, 34 }, { 11, 18 }, { 10, 6, 8, 27 }, "", CGRectMake(13, 10, 11, 16) },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = button(c.size, c.picture, c.insets, c.title);
        EXPECT_EQ(b->imageView()->frame(), c.expected);
    }
}

}
