#pragma once
// Two application-wide integers that screens set and the request channel reads. Main thread only.

// 1 from launch and while the start-up screen shows; the watch list and the trade home set it to 0 as
// they are about to be shown. While it is 1 a request shows only the status-bar activity indicator.
inline int g_splashFlag = 1;
// Set by a screen's refresh tick just before its request; the request channel clears it when it starts
// the next request, which then shows no in-window spinner.
inline int g_autoRefreshFlag = 0;
// Set by a screen that opens the stock detail for its K-line view; the detail switches to it after its
// first quote and clears the flag.
inline int g_kLineShowFlag = 0;
