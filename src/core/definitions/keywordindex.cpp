/*
 * Builds the open-addressing table behind keyword lookup: insert appends a text to one shared byte
 * string and points a slot at it, while grow keeps the slot count a power of two so that mask_ can
 * replace a modulo.
 */
#include "definitions/keywordindex.h"

namespace sorvane {

void KeywordIndex::insert(const std::string& text, int classIndex) {
    if (classIndex == 0)
        return;
    // At most half full, so that every probe ends at an empty slot soon.
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    Slot slot;
    slot.hash = hashOf(text.data(), text.size());
    slot.offset = static_cast<std::uint32_t>(bytes_.size());
    slot.length = text.size();
    slot.classIndex = classIndex;
    slot.used = true;
    bytes_ += text;
    std::size_t i = slot.hash & mask_;
    while (slots_[i].used)
        i = (i + 1) & mask_;
    slots_[i] = slot;
    ++count_;
}

void KeywordIndex::clear() {
    slots_.clear();
    bytes_.clear();
    mask_ = 0;
    count_ = 0;
}

void KeywordIndex::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
    mask_ = slots_.size() - 1;
    // Slots are placed anew because mask_ changed: hash 70 starts at 6 of 64 slots but at 70 of
    // 128.
    for (const Slot& slot : old) {
        if (!slot.used)
            continue;
        std::size_t i = slot.hash & mask_;
        while (slots_[i].used)
            i = (i + 1) & mask_;
        slots_[i] = slot;
    }
}

}  // namespace sorvane
