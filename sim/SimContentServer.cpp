/*
 * Plays a broker's content web server for the simulator: advert lists with their pictures and
 * landing pages, fund and cash-product documents, and the addresses of a project's contract
 * papers. install() puts the routes on an httplib server; each handler builds its answer from the
 * object's settings at the moment of the request, so changing a setting alters the next answer
 * without a new install. The settings also choose the failures to act out, such as status 500, a
 * delay, broken JSON or odd addresses. Handlers run on the server's worker threads, which is why
 * the request counters, the mode and the last project code are shared state.
 */
#include "sim/SimContentServer.h"

#include <chrono>
#include <thread>

#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/TextLayout.h"

#include <httplib.h>

namespace {

// A slow server: the answer leaves only after `seconds`.
void holdSlowContentAnswer(double seconds)
{
    // The steady clock keeps the wait unaffected by changes to the system time. The calling thread
    // is blocked throughout, so one held answer occupies one server worker; zero or negative
    // seconds return at once.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A banner: a vertical gradient in the broker's red with a headline and a line under it.
Bytes drawAdvert(CGSize size, const std::string& headline, const std::string& line, double headlineSize)
{
    auto context = CGContext::bitmap(size, 2);
    // Without a context the banner is empty Bytes, and its picture route then answers with an
    // empty body.
    if (!context)
        return {};
    // t runs from 0 to 31/32, so the last band stops just short of the end colour: its red is
    // about 142, not 140.
    int steps = 32;
    for (int i = 0; i < steps; ++i) {
        double t = double(i) / steps;
        context->setFillColor(UIColor::rgb255(200 - 60 * t, 30 + 10 * t, 40 + 20 * t));
        // Each band is one point taller than its share, 478 / 32 + 1 = 15.94 for the start banner,
        // and the next band paints over the excess. Without the overlap, fractional edges could
        // show as seams.
        context->fillRect(CGRectMake(0, size.height * t, size.width, size.height / steps + 1));
    }
    TextStyle title;
    title.font = UIFont::boldSystemFontOfSize(headlineSize);
    title.color = UIColor::rgb255(255, 236, 180);
    title.alignment = NSTextAlignmentCenter;
    // The headline box ends a little above the middle and the line starts 4 below it, so the two
    // can't overlap. For 478 high and size 34 the headline spans 184.6 to 235.6 and the line
    // starts at 243.
    double middle = size.height / 2;
    context->drawText(headline, CGRectMake(0, middle - headlineSize * 1.6, size.width, headlineSize * 1.5), title);
    TextStyle body;
    body.font = UIFont::systemFontOfSize(headlineSize * 0.55);
    body.color = UIColor::whiteColor();
    body.alignment = NSTextAlignmentCenter;
    context->drawText(line, CGRectMake(0, middle + 4, size.width, headlineSize), body);
    return context->pngData();
}

// The picture's file name: its path without the folder.
std::string fileName(const char* picture)
{
    std::string path = picture;
    // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path
    // comes back.
    return path.substr(path.rfind('/') + 1);
}

// Builds one entry of OtherAdList. The picture is named twice: CloudUrl holds the full address, or
// an empty string when cloud is off, while picture_link is always the bare file name. A closed
// advert still gets its entry, with isopen false.
Value advert(int type, bool open, const std::string& base, const char* picture, const char* page, const std::string& date, bool cloud)
{
    ValueDictionary entry;
    entry.set("picture_type", Value(int64_t(type)));
    entry.set("release_date", Value(date));
    entry.set("isopen", Value(open));
    entry.set("browser_link", Value(base + "/" + page));
    entry.set("CloudUrl", Value(cloud ? base + "/" + picture : std::string()));
    entry.set("picture_link", Value(fileName(picture)));
    return Value(std::move(entry));
}

}

namespace {

struct ContentBanners {
    Bytes startup;
    Bytes stock;
    Bytes news;
    Bytes fund;
};

// The banners never change, so they are drawn and encoded once per process however many simulators start.
const ContentBanners& contentBanners()
{
    // Initialisation of a local static is thread-safe, so simulators starting together still draw
    // once. The values go to the fields by position, and as all are Bytes, a swapped pair would
    // compile and show the wrong banner.
    static const ContentBanners drawn {
        drawAdvert(CGSizeMake(320, 478), "新客理财节", "开户即享专属理财产品 · 详情点击", 34),
        drawAdvert(CGSizeMake(320, 50), "两融业务 低息开通", "", 16),
        // The news banners are screen-wide, 250 high for every 480 wide.
        drawAdvert(CGSizeMake(480, 250), "资讯早知道", "每日要闻 · 一手掌握", 40),
        drawAdvert(CGSizeMake(480, 250), "基金定投节", "点击即可申购 · 费率一折起", 40),
    };
    return drawn;
}

} // namespace

SimContentServer::SimContentServer()
    : m_startup(contentBanners().startup)
    , m_stock(contentBanners().stock)
    , m_news(contentBanners().news)
    , m_fund(contentBanners().fund)
{
}

std::string SimContentServer::mallPage()
{
    return "<html><head><title>理财商城</title></head><body><h1>理财商城</h1>"
           "<p>现金宝 · 七日年化 2.85%</p><p>稳健理财 90天 · 预期年化 3.60%</p><p>基金定投 · 费率一折起</p>"
           "<p>自助开户 · 三分钟开通证券账户</p></body></html>";
}

// Assembles the app data: the two adverts that can be opened or closed, the two news adverts and
// the agreement links. isSuccess changes only the flag at the top; Data is filled in either way.
std::string SimContentServer::advertList(const std::string& base) const
{
    ValueArray list;
    list.push_back(advert(0, startupAdvertOpen, base, kStartupPicture, "ads/startup.html", releaseDate, cloudUrls));
    list.push_back(advert(1, stockAdvertOpen, base, kStockPicture, "ads/stock.html", releaseDate, cloudUrls));
    // The news list's header advert: keyed by its space, with its own spelling of the date.
    ValueDictionary news;
    news.set("FSpaceid", Value(int64_t(1)));
    news.set("Release_date", Value(releaseDate));
    news.set("isopen", Value(true));
    news.set("browser_link", Value(base + "/ads/news.html"));
    news.set("CloudUrl", Value(cloudUrls ? base + "/" + kNewsPicture : std::string()));
    news.set("picture_link", Value(fileName(kNewsPicture)));
    news.set("fundflag", Value(false));
    news.set("fundtype", Value(int64_t(0)));
    news.set("fundcode", Value(std::string()));
    // Copied before news is moved into the list below. The fund advert thereby keeps the same
    // space, date and open flag, and only the fields that differ are set again.
    ValueDictionary fund = news;
    fund.set("browser_link", Value(base + "/ads/fund.html"));
    fund.set("CloudUrl", Value(cloudUrls ? base + "/" + kFundPicture : std::string()));
    fund.set("picture_link", Value(fileName(kFundPicture)));
    fund.set("fundflag", Value(true));
    fund.set("fundcode", Value(std::string(kAdvertFundCode)));
    // Any type but 0 asks for a purchase (申购), as the picture says; 0 would ask for a subscription.
    fund.set("fundtype", Value(int64_t(1)));
    ValueArray newsList;
    newsList.push_back(Value(std::move(news)));
    newsList.push_back(Value(std::move(fund)));
    ValueArray urls;
    // Appends to urls by reference, so every call must come before urls is moved into data.
    auto urlItem = [&](const char* name, const char* value, const std::string& page) {
        ValueDictionary item;
        item.set("Name", Value(std::string(name)));
        item.set("Value", Value(std::string(value)));
        item.set("Url", Value(base + "/" + page));
        urls.push_back(Value(std::move(item)));
    };
    urlItem("Fenwode快取协议", "other", "docs/other.html");
    // Both links carry the same Name and differ in Value, so a reader that matches by Name alone
    // finds the "other" page first. Unlisted drops just this second link, leaving the list
    // non-empty.
    if (agreementItem != AgreementItem::Unlisted)
        urlItem("Fenwode快取协议", "quickmoney", kFastAgreementPage);
    ValueDictionary data;
    data.set("UrlList", Value(std::move(urls)));
    data.set("OtherAdList", Value(std::move(list)));
    data.set("NewsAdList", Value(std::move(newsList)));
    ValueDictionary top;
    top.set("IsSuccess", Value(isSuccess));
    top.set("Data", Value(std::move(data)));
    // If the serialisation yields nothing, the answer is an empty object, which has neither
    // IsSuccess nor Data.
    return NSJSONSerialization::stringWithJSONObject(Value(std::move(top))).value_or("{}");
}

// Looks a document up by exact, case-sensitive file name in a short linear scan. An unknown name
// gets a general fund text instead of an error. The reference points into statics, so it stays
// valid after the call.
const SimContentServer::Document& SimContentServer::document(std::string_view fileName)
{
    static const std::vector<std::pair<std::string_view, Document>> documents {
        { "esign.html",
            { "电子签名约定书",
                { "为明确投资者与本公司在使用电子签名方式办理开放式基金业务中的权利义务，双方订立本约定书。",
                    "投资者通过本公司交易系统以电子签名方式签署的基金合同、风险揭示书等文件，与书面签署具有同等法律效力。",
                    "投资者应妥善保管交易密码，凡使用其交易密码进行的操作均视为投资者本人所为。" } } },
        { "risk.html",
            { "风险揭示书",
                { "基金投资有风险，基金的过往业绩并不代表其将来表现，投资者购买基金可能损失本金。",
                    "投资者应认真阅读基金合同、招募说明书等法律文件，了解基金的风险收益特征，并根据自身的风险承受能力审慎决策。" } } },
        { "产品 说明书.html",
            { "产品说明书",
                { "本产品为契约型开放式基金，每个开放日办理申购与赎回，申购按未知价法以当日基金份额净值计算。",
                    "申购费率随申购金额递减，赎回费率随持有期限递减，具体以基金招募说明书为准。" } } },
        { "contract.html",
            { "资产管理合同",
                { "本合同由基金管理人、基金托管人与基金份额持有人依据有关法律法规订立，明确各方的权利与义务。",
                    "基金管理人依照诚实信用、勤勉尽责的原则管理和运用基金财产，但不保证基金一定盈利，也不保证最低收益。" } } },
        { "quickmoney.html",
            { "快取业务协议",
                { "客户申请快速取款时，本公司在约定额度内先行垫付资金，垫付金额自客户持有的现金管理产品份额中扣回。",
                    "快速取款的单笔与单日额度以交易系统显示为准，额度用尽后客户可改用普通取款。" } } },
        { "other.html", { "业务说明", { "本页说明现金管理产品的其他业务规则，请以本公司公告为准。" } } },
        { "lccp-esign.html",
            { "电子签名约定书",
                { "为明确客户与本公司在使用电子签名方式办理现金管理产品业务中的权利义务，双方订立本约定书。",
                    "客户以电子签名方式签署的现金管理产品合同及相关文件，与书面签署具有同等法律效力。" } } },
        { "lccp-risk.html",
            { "风险揭示书",
                { "现金管理产品投资于货币市场工具，收益随市场波动，本公司不保证本金不受损失，也不保证最低收益。",
                    "客户应根据自身的风险承受能力审慎参与。" } } },
        { "lccp-application.html",
            { "交易申请表", { "客户申请开通现金管理产品业务，同意以其资金账户的可用资金自动参与现金管理产品，并按约定办理取款。" } } },
        { "lccp-product.html",
            { "产品说明书", { "现金管理产品是本公司为客户闲置资金提供的集合产品，每个交易日自动参与、按日计算收益，客户可随时取款。" } } },
        { "lccp-contract.html",
            { "资产管理合同", { "本合同由客户与本公司依据有关法律法规订立，约定现金管理产品资产的管理、运用与收益分配。" } } },
    };
    static const Document unknown { "基金文件", { "本文件由基金管理人提供，请投资者仔细阅读。" } };
    for (const auto& [name, document] : documents) {
        if (name == fileName)
            return document;
    }
    return unknown;
}

// The texts are put into the markup unescaped, so titles and paragraphs in the table must not
// contain characters such as < or &. The requested name itself never appears in the page.
std::string SimContentServer::documentPage(std::string_view fileName)
{
    const Document& found = document(fileName);
    std::string page = std::string("<html><head><title>") + found.title + "</title></head><body>";
    for (const char* paragraph : found.paragraphs)
        page += std::string("<p>") + paragraph + "</p>";
    return page + "</body></html>";
}

std::string SimContentServer::lastProjectCode() const
{
    // The copy to return is made while the lock is held, since a handler may be replacing the
    // string on another thread.
    std::lock_guard lock(m_mutex);
    return m_lastProjectCode;
}

std::string SimContentServer::projectAnswer(const std::string& base) const
{
    // Read once, so the four addresses and IsSuccess of one answer agree even if the mode changes
    // meanwhile. NotSuccess keeps ordinary addresses and turns only the flag; Unreachable and Slow
    // are acted out by the route's handler and make no difference here.
    const ProjectUrls mode = projectUrls.load();
    auto address = [&](const char* page) {
        if (mode == ProjectUrls::NullAddresses)
            return Value();
        if (mode == ProjectUrls::OtherScheme)
            return Value(std::string("javascript:alert('") + page + "')");
        return Value(base + "/" + page);
    };
    ValueDictionary data;
    data.set("case_of_electronic_signature_url", address(kSignatureAgreementPage));
    data.set("risk_disclosure_letter_url", address(kRiskPage));
    data.set("specification_url", address(kProductPage));
    data.set("contract_url", address(kContractPage));
    ValueDictionary top;
    top.set("IsSuccess", Value(mode != ProjectUrls::NotSuccess));
    top.set("Data", Value(std::move(data)));
    return NSJSONSerialization::stringWithJSONObject(Value(std::move(top))).value_or("{}");
}

// The handlers keep this pointer, so the object must outlive the server's use of them. base is
// copied and called for each answer, not here, so the address need not be known yet at
// installation.
void SimContentServer::install(httplib::Server& server, std::function<std::string()> base)
{
    server.Get("/GetData.ashx/SelectProjectUrlByCode", [this, base](const httplib::Request& request, httplib::Response& response) {
        {
            // The inner scope frees the lock before any slow hold, so lastProjectCode() doesn't
            // wait for a delayed answer. A request without the parameter stores an empty string
            // over the previous code.
            std::lock_guard lock(m_mutex);
            m_lastProjectCode = request.get_param_value("projectCode");
        }
        // Counted before the mode is looked at, so requests that end in status 500 count too.
        ++m_projectRequests;
        const ProjectUrls mode = projectUrls.load();
        if (mode == ProjectUrls::Unreachable) {
            response.status = 500;
            return;
        }
        if (mode == ProjectUrls::Slow)
            holdSlowContentAnswer(kSlowSeconds);
        response.set_content(projectAnswer(base()), "application/json");
    });
    server.Get(R"(/docs/.*)", [](const httplib::Request& request, httplib::Response& response) {
        // httplib has already decoded the path, so an escaped name with a space or Chinese
        // characters matches its table entry. Only the part after the last slash counts:
        // /docs/a/risk.html gives the same page as /docs/risk.html.
        response.set_content(documentPage(request.path.substr(request.path.rfind('/') + 1)), "text/html; charset=utf-8");
    });
    server.Get("/GetData.ashx/GetAppData", [this, base](const httplib::Request&, httplib::Response& response) {
        ++m_listRequests;
        // The checks run in this order: an unavailable server fails at once without the slow hold,
        // whereas a slow one can still go on to send the malformed text.
        if (!available) {
            response.status = 500;
            return;
        }
        if (agreementItem == AgreementItem::Slow)
            holdSlowContentAnswer(kSlowSeconds);
        // Cut off in the middle of a value but sent with the normal status, so the failure appears
        // when the client parses it, not in the transfer.
        if (malformed) {
            response.set_content("{\"IsSuccess\": tru", "application/json");
            return;
        }
        response.set_content(advertList(base()), "application/json");
    });
    // Makes a handler for one picture. The inner capture refers to the member passed in, not to a
    // copy, so the handler remains valid after this lambda returns but depends on the object
    // staying alive.
    auto picture = [this](const Bytes& bytes) {
        return [this, &bytes](const httplib::Request&, httplib::Response& response) {
            ++m_pictureRequests;
            response.set_content(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "image/png");
        };
    };
    const std::pair<const char*, const Bytes*> pictures[] = { { kStartupPicture, &m_startup }, { kStockPicture, &m_stock },
        { kNewsPicture, &m_news }, { kFundPicture, &m_fund } };
    for (const auto& [path, bytes] : pictures) {
        // Each picture by its full address and, by file name, from the upload folder.
        server.Get(std::string("/") + path, picture(*bytes));
        // Serves the bare name that the lists give as picture_link. As the folder is dropped, the
        // pictures' file names must differ from each other, or two would claim the same route.
        server.Get("/UploadImage/AppAdImage/" + fileName(path), picture(*bytes));
    }
    // The wealth mall's page; its own address names the page after a fragment, which never reaches the server.
    server.Get("/m/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(SimContentServer::mallPage(), "text/html; charset=utf-8");
    });
    server.Get(R"(/ads/.*\.html)", [this](const httplib::Request&, httplib::Response& response) {
        // The page is held until holdPages is cleared, checked every 5 milliseconds, but for 30
        // seconds at most, so a hold left on can't block a worker for good. After that the page is
        // sent as usual, the same one for every advert.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (holdPages.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        response.set_content("<html><body><h1>新客理财节</h1><p>开户即享专属理财产品。</p></body></html>", "text/html; charset=utf-8");
    });
}
