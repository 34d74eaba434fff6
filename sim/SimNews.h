#pragma once
// The news universe of the simulated info server: the column list (504/76), the categories that make up a
// column (504/77), pages of articles of a set of categories (504/78) or of those about a list of stocks
// (504/79), the help texts by alias (504/5) and a plain title list for links that name a category (504/81).
// Articles are published in fixed turns (in a column one every half hour, back into past days), so ages
// of every kind show; an article's id names its turn, so its time is the same in every list and its
// detail, on every day and after restarts. Each article served is also known to the article function
// (504/80) of SimInformation.
#include "sim/SimInformation.h"
#include "sim/SimReply.h"
#include "sim/SimRequest.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class BrokerSimulator;
class SimMarket;

struct SimNewsColumn {
    std::string code;
    std::string title;
    std::vector<std::string> categories;
    int articlesPerCategory { 0 };
};

class SimNews {
public:
    SimNews(SimInformation& information, SimMarket& market);
    // Registers 504/5, 76, 77, 78, 79 and 81.
    void install(BrokerSimulator& simulator);

    // The four fixed columns ("要闻", "自选股", "操盘必读", "行业研究") first, then the further ones.
    std::vector<SimNewsColumn> columns() const;
    // Replaces the column list (tests of other lists).
    void setColumns(std::vector<SimNewsColumn> columns);
    void setHelpText(const std::string& alias, const std::string& text);

    // The time between a column's articles (tests pin ages with it).
    void setArticleSpacing(double seconds);
    // The articles of these categories, newest first, at clock time `now`.
    std::vector<SimArticle> articlesOf(const std::vector<std::string>& categories, double now) const;
    // The articles about these stock codes (each once), newest first.
    std::vector<SimArticle> articlesAbout(const std::vector<std::string>& codes, double now) const;

private:
    SimReply columnList(const SimRequest& request);
    SimReply categories(const SimRequest& request);
    SimReply page(const SimRequest& request, bool byStocks);
    SimReply helpText(const SimRequest& request);
    SimReply titleList(const SimRequest& request);
    // The article of a category's turn, and the time of that turn.
    SimArticle article(const std::string& category, int64_t slot) const;
    double slotTime(const SimNewsColumn& column, size_t which, int64_t slot) const;
    // The category's latest turn at `now` (never after it).
    int64_t newestSlot(const SimNewsColumn& column, size_t which, double now) const;
    double spacing() const;
    const SimNewsColumn* columnOfCategory(const std::string& category) const;
    // Makes the articles served readable through 504/80.
    void publish(const std::vector<SimArticle>& articles);

    SimInformation& m_information;
    SimMarket& m_market;
    mutable std::mutex m_mutex;
    std::vector<SimNewsColumn> m_columns;
    std::map<std::string, std::string> m_helpTexts;
    std::set<std::string> m_published;
    double m_spacing { 1800 };
};
