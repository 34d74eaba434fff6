#pragma once
// The row a credit list (securities owed, holdings) opens a form for. Main thread only.
#include <string>

class RMQTTCRS;

// Moves the list's cursor to the row; a row without a "stkcode" tells "没有相关信息" and answers false.
bool moveToListRowWithCode(RMQTTCRS* data, int index);
// A text of the current row, "" when absent.
std::string listRowText(const RMQTTCRS& data, const char* field);
