#pragma once
// How high a text view must be to show all its text: the text measured at the view's width less its
// insets and line padding, a final line break counted as a line, rounded up and given half as much
// again of room.
class UITextView;

double measureHeightOfUITextView(const UITextView& textView);
// The same measure without the extra half: what the text and the insets need, rounded up.
double fittingHeightOfUITextView(const UITextView& textView);
