#pragma once
// Whether the customer's electronic-signature agreement counts as signed: the value after
// "client_rights=" in the normal trade session string (up to the next "&" or the end) holds the letter
// "e", or the app knows of a signature confirmed in this trade session (`m_Signed`, cleared at each
// normal trade login). Every signing screen asks this one rule. Main thread only.
#include <string_view>

namespace ElectronicSignature {

// The session string's client rights hold "e".
bool sessionShowsSigned(std::string_view session);
// The rule above, on the stored normal session and the app's flag.
bool isPresent();
// Records a signature confirmed in this trade session (the app's flag).
void markSigned();

}
