#pragma once
// Who receives the stock chosen in the stock finder: order and trade screens set themselves as the
// finder's delegate and take the stock (name, code, market id, type id and pinyin initials; no price).
// The finder does not pop itself when it has a delegate: the delegate pops it when it is done.
#include <memory>

class KAVStock;

class RMQTStockFinderViewControllerDelegate {
public:
    virtual ~RMQTStockFinderViewControllerDelegate() = default;
    virtual void selectStock(const std::shared_ptr<KAVStock>& stock) = 0;
};
