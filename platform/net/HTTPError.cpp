/*
 * Builds the error for a failure type: three types have a message of their own, the others share
 * the general network-failure text.
 */
#include "platform/net/HTTPError.h"

NSError makeHTTPError(HTTPErrorType type, std::string detail)
{
    const char* text = "网络故障,请刷新!";
    switch (type) {
    case RequestTimedOutErrorType:
        text = "连接超时!";
        break;
    case AuthenticationErrorType:
        text = "用户信息不正确!";
        break;
    case RequestCancelledErrorType:
        text = "上次请求已取消!";
        break;
    default:
        break;
    }
    return NSError { text, type, std::move(detail) };
}
