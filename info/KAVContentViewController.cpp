/*
 * Shows one text, fetched by a request that is built from the menu item's link. Loading the view
 * lays out the title and a waiting text and asks for the request to be sent; buildRequestString
 * supplies its parameters, and the reply replaces the waiting text with what descriptionText makes
 * of its first set. The views are created in viewWillDidLoad, so a reply can be handled only after
 * that.
 */
#include "info/KAVContentViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "uikit/UILabelAddPrive.h"

#include <any>

void KAVContentViewController::viewWillDidLoad()
{
    removeToolbarForContent();
    SetNavigationRightButtons(true);
    const CGRect bounds = contentView->bounds();
    // Without a menu item both strings are empty, and the page still lays itself out.
    const std::string link = viewMenu() ? viewMenu()->link() : std::string();
    const std::string menuTitle = viewMenu() ? viewMenu()->title() : std::string();

    m_titleLabel = std::make_shared<UILabel>(CGRectMake(0, 0, bounds.size.width, 0));
    setText(*m_titleLabel, "  " + menuTitle, bounds.size.width, UIFont::fontWithName("ArialRoundedMTBold", 18));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(NSLineBreakByWordWrapping);
    m_titleLabel->setTextColor(UIColor::blackColor());
    m_titleLabel->setBackgroundColor(UIColor::clearColor());
    m_titleLabel->sizeToFit();
    // The description's page needs no title of its own; its label keeps the room of one.
    if (link == kDescriptionLink)
        m_titleLabel->setText("");
    contentView->addSubview(m_titleLabel);

    // Uses the height fitted to the menu title, which sizeToFit set before the text could be
    // blanked.
    const double top = m_titleLabel->frame().size.height + 5;
    m_text = std::make_shared<UITextView>(CGRectMake(0, top, bounds.size.width, bounds.size.height - 40));
    m_text->setFont(UIFont::fontWithName("ArialRoundedMTBold", 16));
    m_text->setTextColor(UIColor::darkGrayColor());
    m_text->setBackgroundColor(UIColor::clearColor());
    m_text->setEditable(false);
    m_text->setAlwaysBounceVertical(true);
    m_text->setText(kWaiting);
    contentView->addSubview(m_text);
    willRequestDidLoad = true;
}

std::optional<std::string> KAVContentViewController::buildRequestString()
{
    // No menu item means no link to take parameters from, so there is no request.
    if (!viewMenu())
        return std::nullopt;
    auto pairs = parseLinkParameters(viewMenu()->link());
    std::string request = pairs ? toParamtersWithSepretor(*pairs, "&").value_or("") : std::string();
    // The pointer form of any_cast gives null for data of another type instead of throwing, so
    // only string data is appended.
    if (message && message->type() == 0) {
        if (const auto* data = std::any_cast<std::string>(&message->data()))
            request += "&" + *data;
    }
    return request;
}

std::string KAVContentViewController::descriptionText(KAVTCRS& set)
{
    if (set.isError())
        return set.getError().value_or("");
    if (!set.fetchFirst() || set.isEOF())
        return "没有相关信息";
    auto recordText = [&set] {
        // A set with a single field has no field 1 to fall back on, so field 0 is the text.
        if (set.fieldCount() < 2)
            return set.toStringAtIndex(0).value_or("");
        auto content = set.toStringWithFieldName("content");
        return content && !content->empty() ? *content : set.toStringAtIndex(1).value_or("");
    };
    // Two records "A" and "B" give "A", an empty line, then "B"; a record without text still adds
    // its separator.
    std::string text = recordText();
    // Each further record after an empty line, by the same rule as the first.
    while (set.fetchNext() && !set.isEOF())
        text += "\n\n" + recordText();
    return text;
}

void KAVContentViewController::parsResponseWithData(const Bytes& data, int)
{
    // The decoder tells no undecodable body from one without sets.
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        // The waiting text stays on the page behind this alert.
        showAlertMessage("数据解析错误", std::nullopt);
        return;
    }
    m_text->setText(descriptionText(*sets[0]));
}
