#include "stock/f10/F10NewsContent.h"

namespace F10NewsContent {

std::optional<Kind> kind(int64_t contentType)
{
    switch (contentType) {
    case 0:
        return Kind { 51, 52, "新闻", "REPORTTITLE", "MEDIANAME" };
    case 1:
        return Kind { 49, 50, "公告", "TITLE", nullptr };
    case 2:
        return Kind { 69, 70, "研究报告", "REPORTTITLE", "INVRATINGDESC" };
    default:
        return std::nullopt;
    }
}

std::optional<std::string> listRequest(int64_t contentType, const std::string& code, int64_t page, int32_t rows)
{
    auto k = kind(contentType);
    if (!k)
        return std::nullopt;
    return "tc_mfuncno=504&tc_sfuncno=" + std::to_string(k->listFunction) + "&code=" + code + "&curpage=" + std::to_string(page)
        + "&pagerows=" + std::to_string(rows);
}

std::optional<std::string> articleRequest(int64_t contentType, const std::string& id)
{
    auto k = kind(contentType);
    if (!k)
        return std::nullopt;
    return "tc_mfuncno=504&tc_sfuncno=" + std::to_string(k->articleFunction) + "&id=" + id;
}

}
