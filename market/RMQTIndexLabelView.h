#pragma once
// One index tile of a market page: the name, the latest value with a rise or fall arrow, the change and
// the change percent, coloured by the move. A tap opens the index's stock detail. Main thread only.
#include "platform/graphics/UIColor.h"
#include "platform/ui/UIView.h"

#include <cstdint>
#include <memory>
#include <string>

class UIGestureRecognizer;
class UIImageView;
class UILabel;

class RMQTIndexLabelView : public UIView {
public:
    explicit RMQTIndexLabelView(const CGRect& frame);

    void setLabelText(const std::string& name, const std::string& latest, const std::string& riseOrFall,
        const std::string& riseOrFallPer, const std::string& imageArrow, const UIColor& colorFont);
    void setCode(const std::string& code, int64_t marketID, int64_t typeID);
    void clickIndexLabel(UIGestureRecognizer* gesture);

    const std::string& code() const { return m_strCode; }
    int64_t marketID() const { return m_iMarketID; }
    int64_t typeID() const { return m_iTypeID; }
    const std::shared_ptr<UILabel>& labelName() const { return m_labelName; }
    const std::shared_ptr<UILabel>& labelLatest() const { return m_labelLatest; }
    const std::shared_ptr<UILabel>& labelRiseOrFall() const { return m_labelRiseOrFall; }
    const std::shared_ptr<UILabel>& labelRiseOrFallPer() const { return m_labelRiseOrFallPer; }
    const std::shared_ptr<UIImageView>& imageViewArrow() const { return m_imageViewArrow; }

private:
    std::string m_strCode;
    int64_t m_iMarketID { 0 };
    int64_t m_iTypeID { 0 };
    std::shared_ptr<UILabel> m_labelName;
    std::shared_ptr<UILabel> m_labelLatest;
    std::shared_ptr<UILabel> m_labelRiseOrFall;
    std::shared_ptr<UILabel> m_labelRiseOrFallPer;
    std::shared_ptr<UIImageView> m_imageViewArrow;
};
