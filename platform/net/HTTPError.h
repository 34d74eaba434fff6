#pragma once
// Failure codes of the HTTP client and the message each one carries as its domain text.
#include "platform/foundation/NSError.h"

#include <string>

enum HTTPErrorType {
    ConnectionFailureErrorType = 1, // refused, host not found, reset, unreachable network
    RequestTimedOutErrorType = 2,
    AuthenticationErrorType = 3,
    RequestCancelledErrorType = 4,
    UnableToCreateRequestErrorType = 5, // bad URL or unsupported scheme
    InternalErrorWhileBuildingRequestType = 6,
    InternalErrorWhileApplyingCredentialsType = 7,
    FileManagementError = 8,
};

// The error for a failure type; `detail` says what happened, for diagnostics.
NSError makeHTTPError(HTTPErrorType type, std::string detail = {});
