#pragma once
// The "关于" page pushed from the settings: logo and slogan, the version, the entry to the disclaimer and
// a footer line. Sends no requests. Main thread only.
#include "shell/KAVViewControllers.h"

class RMQTAboutMeViewController : public KAVViewControllers {
public:
    void viewDidLoad() override;
    // Opens the disclaimer.
    void aboutmeAction();
};
