/*
 * Holds the fixed list of quote fields and finds an entry by id; both functions hand out the
 * static table itself, so their results stay valid and must not be freed.
 */
#include "network/QuoteFieldTable.h"

#include <algorithm>

namespace {

constexpr QuoteField kQuoteFields[] = {
    { 3, "code", "代码" }, { 4, "name", "名称" }, { 11, "zrsp", "昨收" }, { 13, "jrkp", "今开" },
    { 14, "zgcj", "最高" }, { 15, "zdcj", "最低" }, { 16, "zjcj", "最近" }, { 17, "cjsl", "成交数量" },
    { 18, "cjje", "成交金额" }, { 20, "zhd", "涨跌" }, { 21, "zdf", "涨跌幅度" }, { 22, "zhf", "振幅" },
    { 29, "wb", "委比" }, { 30, "lb", "量比" }, { 31, "m5zdf", "5分钟涨跌" }, { 32, "cjjj", "成交均价" },
    { 35, "np", "内盘" }, { 36, "wp", "外盘" },
};

}

std::span<const QuoteField> quoteFields() { return kQuoteFields; }

const QuoteField* quoteFieldWithId(int64_t id)
{
    // Searches by id, not position: 4 finds "name", 5 gives nullptr.
    auto it = std::find_if(std::begin(kQuoteFields), std::end(kQuoteFields), [&](const QuoteField& f) { return f.id == id; });
    return it == std::end(kQuoteFields) ? nullptr : it;
}
