#pragma once
// Reaches the two text labels of an older-style switch through its view tree: the last subview is the
// slider, the slider's third subview holds the labels. A switch whose tree has no such views (ours
// draws itself) answers null for each and ignores the texts.
#include <memory>
#include <string>

class UILabel;
class UISwitch;
class UIView;

std::shared_ptr<UIView> slider(const UISwitch& sw);
std::shared_ptr<UIView> textHolder(const UISwitch& sw);
std::shared_ptr<UILabel> leftLabel(const UISwitch& sw);
std::shared_ptr<UILabel> rightLabel(const UISwitch& sw);
void setLeftLabelText(const UISwitch& sw, const std::string& text);
void setRightLabelText(const UISwitch& sw, const std::string& text);
