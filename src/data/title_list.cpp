// The title scene's object list: the three title words and the clouds around them.
#include "data/title_list.hpp"

#include "data/list_builder.hpp"

namespace {

using list_builder::BlockBuilder;
using enum ModelId;

consteval TitleList build_title_list() {
    BlockBuilder<title_list_words> b;
    // The rows of the title one behind the other, then the clouds; the first cloud is solid.
    b.object_list(
        {
            {200, 3000, 16384, 400, 20480, title_word_1},
            {200, 2000, 16384, 400, 22528, title_word_2},
            {200, 2000, 16384, 400, 24576, title_word_3},
        },
        {
            {8000, 17920, 600, 16384, cloud},
        },
        {
            {8000, 17920, 500, 16384, cloud},
            {8000, 17936, 620, 16640, cloud},
            {8000, 16656, 620, 17152, cloud},
            {8000, 17424, 520, 18176, cloud},
            {8000, 15648, 520, 18944, cloud},
            {8000, 17424, 620, 18944, cloud},
            {8000, 16912, 620, 19456, cloud},
            {8000, 15872, 710, 21504, cloud},
            {8000, 17680, 570, 23296, cloud},
            {8000, 16640, 570, 24320, cloud},
        });
    if (b.size() != title_list_words) {
        list_builder::list_block_fault();
    }
    return b.words();
}

}  // namespace

constinit const TitleList title_list = build_title_list();
