#pragma once
// The broker's cash-management product as requests, record rows and labels name it: one fund code for
// the app and the simulator alike, the fund company it is registered with, and its names.
namespace CashProductIdentity {

// The product's fund code, sent as "fund_code" and matched against "ofcode" of contract rows.
inline constexpr const char* kFundCode = "970188";
// The registrar ("fund_company") of the product.
inline constexpr const char* kFundCompany = "98";
// The registrar's row name in the customer's TA accounts.
inline constexpr const char* kRegistrarName = "深市TA";
// What the user sees as the product's name.
inline constexpr const char* kProductName = "Ostrel证券QuillonFenwood保证金现金管理集合";
// The "ofund_type" of the product's order list (500/47).
inline constexpr const char* kOrderListType = "b";

}
