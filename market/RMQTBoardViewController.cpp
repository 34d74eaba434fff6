/*
 * Loads the board categories through a chain of requests and shows each as a section that folds
 * open. m_emBoardType is the chain's position: the request is built from it, the reply is stored
 * under it, and storing a reply moves it on and asks again until it wraps to 0, when the table
 * reloads. Rows take their text from m_names, while a tap looks the name up in m_boards to get the
 * id handed to the member screen. Both are filled from the same reply, so they must change
 * together.
 */
#include "market/RMQTBoardViewController.h"

#include "market/RMQTBoardMoreViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableViewCell.h"
#include "network/KAVMainNavigation.h"

namespace {

UIColor boardTextGrey()
{
    return UIColor::colorWithWhite(0.2);
}

UIColor boardLineGrey()
{
    return UIColor::colorWithWhite(238 / 255.0);
}

}

void RMQTBoardViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    setNavigationBackButton();
    setTitle("板块");
    // The chain has to begin at 0, because the reply handler takes the return to 0 as the sign
    // that the last category has arrived.
    m_emBoardType = 0;
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = std::make_shared<UITableView>(CGRectMake(0, 0, width, UIScreen::mainScreen().applicationFrame().size.height - 44),
        UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::whiteColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedAs<RMQTBoardViewController>()));
    m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedAs<RMQTBoardViewController>()));
    view()->addSubview(m_tableView);
    // Asked last, since the reply handler reloads m_tableView and needs it to exist.
    makeRequest();
}

std::optional<std::string> RMQTBoardViewController::buildRequestString()
{
    // Keeps the index inside kCategories; outside that range no request text is built.
    if (m_emBoardType < 0 || m_emBoardType >= kSections)
        return std::nullopt;
    return std::string("tc_mfuncno=501&tc_sfuncno=26&bklb=") + kCategories[m_emBoardType];
}

void RMQTBoardViewController::parsResponseWithData(const Bytes& data, int)
{
    // A failed category ends the chain; the sections already loaded stay.
    auto set = RMQTZXViewController::quoteSetOfReply(data);
    // m_emBoardType stays on the category that failed, so a further request built from it asks for
    // that same category again.
    if (!set)
        return;
    // Taken before m_emBoardType moves on, so that the count, the map and the names all land in
    // the slot of the category that was asked for.
    const size_t category = size_t(m_emBoardType);
    std::map<std::string, std::string> boards;
    // Each record holds pairs of board id and board name; a later equal name replaces an earlier one.
    for (int64_t row = 0; row < set->rowsAffected(); ++row) {
        set->moveToIndex(row);
        // Stops when no full pair is left: with 5 fields it reads fields 0 and 1, then 2 and 3,
        // and leaves out the fifth.
        for (int64_t i = 0; i + 1 < set->fieldCount(); i += 2)
            boards[set->toStringAtIndex(i + 1).value_or("")] = set->toStringAtIndex(i).value_or("");
    }
    std::vector<std::string> names;
    // The map iterates in the order of its keys, so rows are sorted by the bytes of the name and
    // not by their place in the reply. Building the list from the map also drops repeated names,
    // which keeps the row count equal to the number of boards that can be looked up.
    for (const auto& [name, id] : boards)
        names.push_back(name);
    m_iszListNumber[category] = int64_t(names.size());
    m_boards[category] = std::move(boards);
    m_names[category] = std::move(names);
    // Runs 0, 1, 2, 3 and back to 0: after the last category (3 + 1) % 4 is 0, so no further
    // request goes out and the table reloads once for the whole chain.
    m_emBoardType = (m_emBoardType + 1) % kSections;
    if (m_emBoardType != 0)
        makeRequest();
    else
        m_tableView->reloadData();
}

// MARK: Sections and rows

int RMQTBoardViewController::numberOfRowsInSection(UITableView&, int section)
{
    if (section < 0 || section >= kSections)
        return 0;
    // A collapsed section reports no rows although its names are kept, so opening it needs no
    // request. The flags start as false, so every section is collapsed at first.
    return m_bszSwitchSection[size_t(section)] ? int(m_iszListNumber[size_t(section)]) : 0;
}

std::shared_ptr<UIView> RMQTBoardViewController::viewForHeaderInSection(UITableView& tableView, int section)
{
    const double width = tableView.frame().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 59));
    // The tag is how clickSectionHeader learns which section was tapped, as the gesture hands over
    // only its view.
    header->setTag(section);
    auto label = std::make_shared<UILabel>(CGRectMake(16, 0, width, 58));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setText(m_arrayBoard[size_t(section)]);
    label->setFont(UIFont::systemFontOfSize(18));
    label->setTextColor(boardTextGrey());
    header->addSubview(label);
    const bool expanded = m_bszSwitchSection[size_t(section)];
    // The two pictures differ in shape, so each state has its own frame: 12.5 wide when expanded,
    // 7.5 wide when collapsed.
    auto arrow = std::make_shared<UIImageView>(expanded ? CGRectMake(width - 35, 24, 12.5, 8.125) : CGRectMake(width - 32, 22, 7.5, 11.25));
    arrow->setContentMode(UIViewContentMode::ScaleAspectFit);
    arrow->setImage(UIImage::imageNamed(expanded ? "arrow_expanded" : "jy_fk_jt"));
    header->addSubview(arrow);
    // Sits in the last half point of the 59 point header, just below the label, which ends at 58.
    // The header height must change together with these numbers.
    auto line = std::make_shared<UIView>(CGRectMake(5, 58.5, width - 10, 0.5));
    line->setBackgroundColor(boardLineGrey());
    header->addSubview(line);
    header->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        TargetAction<UIGestureRecognizer>(this, &RMQTBoardViewController::clickSectionHeader)));
    return header;
}

void RMQTBoardViewController::clickSectionHeader(UIGestureRecognizer* gesture)
{
    if (!gesture || !gesture->view())
        return;
    const int section = gesture->view()->tag();
    if (section < 0 || section >= kSections)
        return;
    // Only the flag changes here; the reload asks again for row counts and headers, which is what
    // shows or hides the rows and swaps the arrow.
    m_bszSwitchSection[size_t(section)] = !m_bszSwitchSection[size_t(section)];
    m_tableView->reloadData();
}

std::shared_ptr<UITableViewCell> RMQTBoardViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // The section is part of the identifier, so a cell is reused only within its own section.
    const std::string identifier = "RMQTBoardTableViewCell" + std::to_string(indexPath.section);
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    // Label, line and selection view are built once per cell; a reused cell already has them, and
    // adding them again would stack copies.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        const double width = tableView.frame().size.width;
        cell->setFrame(CGRectMake(0, 0, width, 60));
        auto label = std::make_shared<UILabel>(CGRectMake(32, 0, width - 20, 60));
        label->setFont(UIFont::systemFontOfSize(18));
        label->setTextColor(boardTextGrey());
        cell->contentView()->addSubview(label);
        auto line = std::make_shared<UIView>(CGRectMake(17, 59.5, width - 30, 0.5));
        line->setBackgroundColor(boardLineGrey());
        cell->contentView()->addSubview(line);
        auto selected = std::make_shared<UIView>(cell->bounds());
        selected->setBackgroundColor(UIColor::colorWithWhite(195 / 255.0));
        cell->setSelectedBackgroundView(selected);
    }
    const auto& names = m_names[size_t(indexPath.section)];
    // The first UILabel in the content view is the board name, and the separator is a plain view
    // that the cast passes over. A row outside the names gets an empty text, which also clears
    // what a reused cell showed before.
    for (auto& subview : cell->contentView()->subviews()) {
        if (auto label = std::dynamic_pointer_cast<UILabel>(subview)) {
            label->setText(indexPath.row >= 0 && size_t(indexPath.row) < names.size() ? names[size_t(indexPath.row)] : std::string());
            break;
        }
    }
    return cell;
}

void RMQTBoardViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto& names = m_names[size_t(indexPath.section)];
    // Guards the lookup by row below; such a tap only clears the selection.
    if (indexPath.row < 0 || size_t(indexPath.row) >= names.size())
        return;
    setSelectedSection(indexPath.section, names[size_t(indexPath.row)]);
}

void RMQTBoardViewController::setSelectedSection(int section, const std::string& content)
{
    if (section < 0 || section >= kSections)
        return;
    // Uses find because indexing the map would insert an empty entry for an unknown name. An
    // unknown name gives an empty id.
    auto found = m_boards[size_t(section)].find(content);
    m_iSubBlockId = found == m_boards[size_t(section)].end() ? std::string() : found->second;
    auto members = std::make_shared<RMQTBoardMoreViewController>();
    members->setM_subBlockId(m_iSubBlockId);
    members->setTitle(content);
    members->setFrameStatus(1);
    pushControllerOnMainNavigation(members);
}

// MARK: Refresh timer

bool RMQTBoardViewController::successGetBoardData() const
{
    // One empty section is enough for false, so the result is true only once each category has
    // delivered at least one name.
    for (const auto& names : m_names)
        if (names.empty())
            return false;
    return true;
}

void RMQTBoardViewController::startFreshTimer()
{
    // A second start fires the existing timer at once instead of scheduling another beside it.
    if (m_timerFresh) {
        m_timerFresh->fire();
        return;
    }
    // An interval of zero or less creates no timer. The timer repeats, so it goes on until
    // stopFreshTimer invalidates it.
    if (autoRequestIntervel > 0)
        m_timerFresh = NSTimer::scheduledTimerWithTimeInterval(autoRequestIntervel, owner(), [this](NSTimer&) { onTimerRefreshBoard(); }, true);
}

void RMQTBoardViewController::onTimerRefreshBoard()
{
    // Polling ends when the lists are complete, and also when the network is not working normally;
    // after that only a new startFreshTimer resumes it.
    if (successGetBoardData() || !KAVNetwork::shareNetwork().isNetWorkingNormal())
        stopFreshTimer();
    else
        onCommandRefresh();
}

void RMQTBoardViewController::stopFreshTimer()
{
    // Invalidated before the pointer is dropped, since the run loop keeps a scheduled timer alive
    // and it would go on firing. The null pointer lets startFreshTimer schedule a new one.
    if (m_timerFresh)
        m_timerFresh->invalidate();
    m_timerFresh = nullptr;
}
