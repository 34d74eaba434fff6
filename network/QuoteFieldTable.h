#pragma once
// The quote fields the client names by id: the reply field that carries each one and its column title.
// The quote screens and the simulator's quote replies read the same table.
#include <cstdint>
#include <span>

struct QuoteField {
    int id;
    const char* key;
    const char* title;
};

// Every field of the table, in id order.
std::span<const QuoteField> quoteFields();
// The field of that id; nullptr for ids outside the table.
const QuoteField* quoteFieldWithId(int64_t id);
