#include "trade/IncomeCertificate/IncomeCertificateScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/IncomeCertificate/IncomeProductInfoViewController.h"

void registerIncomeCertificateScreens()
{
    // The NEEQ pager makes its income-certificate pages by this name and sets each page's view type.
    KAVScreenRegistry::registerScreen("IncomeProductInfoViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<IncomeProductInfoViewController>(); });
}
