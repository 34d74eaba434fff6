#pragma once
// The advert/content server of the simulator, served on the same loopback port: the advert list as JSON
// ("GetData.ashx/GetAppData") with one start-up advert, one stock advert and two news-list adverts (space 1:
// a link advert and a fund advert), their pictures under "ads/", and the wealth mall's page. Change the
// settings while no request is in flight.
#include "platform/foundation/Bytes.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

class SimContentServer {
public:
    static constexpr const char* kStartupPicture = "ads/startup.png";
    static constexpr const char* kStockPicture = "ads/stock.png";
    static constexpr const char* kNewsPicture = "ads/news.png";
    static constexpr const char* kFundPicture = "ads/fund.png";
    // The fund the fund advert ("点击即可申购") leads to, as a purchase: one the fund desk sells, open.
    static constexpr const char* kAdvertFundCode = "160105";
    // When the adverts were put up; a new date makes the client fetch a picture again.
    std::string releaseDate { "2016-06-01 09:00:00" };

    // Draws the pictures.
    SimContentServer();
    // Registers the GET routes; `base` answers "http://127.0.0.1:<port>" once the server listens.
    void install(httplib::Server& server, std::function<std::string()> base);

    // The list's answer: true serves it, false answers HTTP 500.
    bool available { true };
    // "IsSuccess" of the list.
    bool isSuccess { true };
    // A body that is not JSON.
    bool malformed { false };
    // The adverts name their pictures by a full address ("CloudUrl"); off, only by file name
    // ("picture_link"), fetched from "UploadImage/AppAdImage/".
    bool cloudUrls { true };
    bool startupAdvertOpen { true };
    bool stockAdvertOpen { true };
    // While on, the served web pages wait to answer (a page test sees the loading state), at most 30 seconds.
    std::atomic<bool> holdPages { false };

    // The fund documents' addresses ("GetData.ashx/SelectProjectUrlByCode?projectCode=<fund code>"): served;
    // HTTP 500; held longer than the client waits (kSlowSeconds of real time); "IsSuccess" false; a JSON
    // null for every address; or addresses of another scheme than http.
    enum class ProjectUrls { Served, Unreachable, Slow, NotSuccess, NullAddresses, OtherScheme };
    std::atomic<ProjectUrls> projectUrls { ProjectUrls::Served };
    static constexpr double kSlowSeconds = 6;
    // The served documents, under "docs/" (the product description's name holds Chinese and a space).
    static constexpr const char* kSignatureAgreementPage = "docs/esign.html";
    static constexpr const char* kRiskPage = "docs/risk.html";
    static constexpr const char* kProductPage = "docs/产品 说明书.html";
    static constexpr const char* kContractPage = "docs/contract.html";
    size_t projectUrlRequests() const { return m_projectRequests; }
    // The "projectCode" of the last address request.
    std::string lastProjectCode() const;
    // The address answer as served for a fund, with the documents at that base address.
    std::string projectAnswer(const std::string& base) const;

    // The list's "UrlList": the fast-withdrawal agreement's item (name "Fenwode快取协议", value "quickmoney")
    // with its page, beside an item of another name; listed, left out, or the whole list held longer than
    // the client waits (kSlowSeconds of real time).
    enum class AgreementItem { Listed, Unlisted, Slow };
    std::atomic<AgreementItem> agreementItem { AgreementItem::Listed };
    static constexpr const char* kFastAgreementPage = "docs/quickmoney.html";

    // A document served under "docs/" by its file name: its title (the page's title, which a web view does not
    // show) and its paragraphs, the first of which begins the page. A name the server does not know gets a
    // short document of the fund manager's.
    struct Document {
        const char* title;
        std::vector<const char*> paragraphs;
    };
    static const Document& document(std::string_view fileName);
    static std::string documentPage(std::string_view fileName);

    // The wealth mall's page, served at "m/".
    static std::string mallPage();

    // Advert-list and picture requests received.
    size_t advertListRequests() const { return m_listRequests; }
    size_t pictureRequests() const { return m_pictureRequests; }
    // The list as the client reads it, with the pictures at that base address.
    std::string advertList(const std::string& base) const;
    const Bytes& startupPicture() const { return m_startup; }

private:
    Bytes m_startup;
    Bytes m_stock;
    Bytes m_news;
    Bytes m_fund;
    std::atomic<size_t> m_listRequests { 0 };
    std::atomic<size_t> m_pictureRequests { 0 };
    std::atomic<size_t> m_projectRequests { 0 };
    mutable std::mutex m_mutex;
    std::string m_lastProjectCode;
};
