#pragma once
// Whether a request text carries a trade secret that must not travel in the clear: a password parameter
// ("trdpwd", "fundpwd", "bankpwd", "oldpwd", "newpwd", "password", "password_df", in any case) or the
// session string of a logged-in trade account. The request channel refuses to send such a text unencrypted.
#include <string_view>

bool holdsTradeSecret(std::string_view requestText);
