#pragma once
// The disclaimer (免责声明): its text comes from the info server's help texts (504/5, alias "help_wxtx"),
// over a footer notice of the operator taken from the configuration. A reply without the text changes
// nothing and says nothing. Main thread only.
#include "shell/KAVViewControllers.h"

#include <memory>

class UILabel;
class UITextView;

class RMQTStatementViewController : public KAVViewControllers {
public:
    static constexpr int kTextTag = 109;

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    const std::shared_ptr<UITextView>& textView() const { return m_textView; }
    const std::shared_ptr<UILabel>& footerLabel() const { return m_footer; }

private:
    std::shared_ptr<UITextView> m_textView;
    std::shared_ptr<UILabel> m_footer;
};
