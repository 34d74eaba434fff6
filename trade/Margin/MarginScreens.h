#pragma once
// Registers the margin screens that others reach by class name.
void registerMarginScreens();
