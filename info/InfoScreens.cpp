/*
 * Ties screen classes to the string keys under which KAVScreenRegistry finds them. The template
 * argument picks the class and the string is its key, spelled like the class name in each call.
 * The function is a flat list that keeps no state of its own, so a new screen needs its include
 * and one more call here.
 */
#include "info/InfoScreens.h"

#include "info/RMQTAdsWebViewController.h"
#include "info/RMQTContentViewController.h"
#include "info/RMQTCustomServiceViewController.h"
#include "info/RMQTDepartmentsViewController.h"
#include "info/RMQTFeedbackViewController.h"
#include "info/KAVContentViewController.h"
#include "info/KAVDoMyServiceViewController.h"
#include "info/KAVGetNewAccountViewController.h"
#include "info/RMQTOnlineServiceViewController.h"
#include "info/RMQTInfoContentController.h"
#include "info/RMQTNewsListViewController.h"
#include "info/RMQTNewsViewController.h"
#include "info/RMQTStatementViewController.h"
#include "info/RMQTOpeningAccountViewController.h"
#include "info/RMQTServiceOrderViewController.h"
#include "info/RMQTYYTViewController.h"
#include "info/ServiceOrderingViewController.h"
#include "info/RMQTXiaoXiViewController.h"
#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"

// The compiler checks the class but not the string: a misspelt key would still build, and the
// screen would be filed under a name that no lookup uses. If a class is renamed, its string still
// has to match what the callers of the registry ask for.
void registerInfoScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTXiaoXiViewController>("RMQTXiaoXiViewController");
    KAVScreenRegistry::registerScreenClass<RMQTOpeningAccountViewController>("RMQTOpeningAccountViewController");
    KAVScreenRegistry::registerScreenClass<RMQTAdsWebViewController>("RMQTAdsWebViewController");
    KAVScreenRegistry::registerScreenClass<RMQTContentViewController>("RMQTContentViewController");
    KAVScreenRegistry::registerScreenClass<RMQTInfoContentController>("RMQTInfoContentController");
    KAVScreenRegistry::registerScreenClass<RMQTNewsViewController>("RMQTNewsViewController");
    KAVScreenRegistry::registerScreenClass<RMQTNewsListViewController>("RMQTNewsListViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStatementViewController>("RMQTStatementViewController");
    KAVScreenRegistry::registerScreenClass<RMQTServiceOrderViewController>("RMQTServiceOrderViewController");
    KAVScreenRegistry::registerScreenClass<RMQTDepartmentsViewController>("RMQTDepartmentsViewController");
    KAVScreenRegistry::registerScreenClass<RMQTYYTViewController>("RMQTYYTViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFeedbackViewController>("RMQTFeedbackViewController");
    KAVScreenRegistry::registerScreenClass<KAVGetNewAccountViewController>("KAVGetNewAccountViewController");
    KAVScreenRegistry::registerScreenClass<RMQTOnlineServiceViewController>("RMQTOnlineServiceViewController");
    // The older customer-service family; no menu opens it.
    KAVScreenRegistry::registerScreenClass<RMQTCustomServiceViewController>("RMQTCustomServiceViewController");
    // Not to be confused with RMQTContentViewController above: the two names differ only in their
    // prefix, and each key must stay with its own class.
    KAVScreenRegistry::registerScreenClass<KAVContentViewController>("KAVContentViewController");
    // The SMS and e-mail order screens are two classes with a key each, though no include above
    // carries either name.
    KAVScreenRegistry::registerScreenClass<KAVSmsOrderViewController>("KAVSmsOrderViewController");
    KAVScreenRegistry::registerScreenClass<KAVEmailOrderViewController>("KAVEmailOrderViewController");
    KAVScreenRegistry::registerScreenClass<KAVDoMyServiceViewController>("KAVDoMyServiceViewController");
}
