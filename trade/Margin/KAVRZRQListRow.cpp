/*
 * Places a list's cursor on a row and reads its fields as text, treating a null list like a row
 * without a code.
 */
#include "trade/Margin/KAVRZRQListRow.h"

#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"

bool moveToListRowWithCode(RMQTTCRS* data, int index)
{
    if (data)
        data->moveToIndex(index);
    if (!data || listRowText(*data, "stkcode").empty()) {
        showAlertMessage("没有相关信息", std::nullopt);
        return false;
    }
    return true;
}

std::string listRowText(const RMQTTCRS& data, const char* field) { return data.toStringWithFieldName(field).value_or(""); }
