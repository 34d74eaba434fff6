#pragma once
// A screen of the pledge family with no content: it asks nothing, ignores every answer and shows an empty
// content view. Nothing opens it. Main thread only.
#include "shell/KAVViewControllers.h"

class RMQTZUVMoreViewController : public KAVViewControllers {
public:
    std::optional<std::string> buildRequestString() override { return std::nullopt; }
    void parsResponseWithData(const Bytes&, int) override { }
};
