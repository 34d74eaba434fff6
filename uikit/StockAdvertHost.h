#pragma once
// What the report grid's stock advert asks of the application: whether the advert shows, its picture and
// link, and the opening of its page. The application delegate offers it, and the grid finds it as the
// shared application's delegate, so uikit needs nothing above it. Main thread only.
#include "platform/ui/UIApplication.h"

#include <memory>
#include <string>

class StockAdvertHost {
public:
    virtual ~StockAdvertHost() = default;
    virtual bool stockAdvertOpen() const { return false; }
    // The picture's file name, as KAVUIFactory::loadImage takes it.
    virtual std::string stockAdvertPicture() const { return {}; }
    virtual std::string stockAdvertLink() const { return {}; }
    // Pushes the advert's web page for the link on the centre stack.
    virtual void openStockAdvert(const std::string& link) { }

    // The shared application's delegate when it offers the advert; null otherwise.
    static std::shared_ptr<StockAdvertHost> shared()
    {
        return std::dynamic_pointer_cast<StockAdvertHost>(UIApplication::sharedApplication().delegate());
    }
};
