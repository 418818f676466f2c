// A hash table from keyword texts to class indices, for the scanner's
// lookup of every identifier.
#ifndef SORVANE_DEFINITIONS_KEYWORDINDEX_H
#define SORVANE_DEFINITIONS_KEYWORDINDEX_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sorvane {

/// Open addressing over one block of key bytes: a lookup hashes the text
/// once and compares bytes only on an equal hash and length.
class KeywordIndex {
public:
    /// The class index of the text; 0 when it is not a keyword.
    int find(const std::string& text) const {
        if (count_ == 0)
            return 0;
        const std::uint32_t hash = hashOf(text.data(), text.size());
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used)
                return 0;
            if (slot.hash == hash && slot.length == text.size() &&
                std::memcmp(bytes_.data() + slot.offset, text.data(), text.size()) == 0)
                return slot.classIndex;
        }
    }
    /// Adds a text that is not in the index yet; class 0 is not stored, since
    /// it reads as "no keyword" anyway.
    void insert(const std::string& text, int classIndex);
    /// Removes every entry.
    void clear();

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;  // into bytes_
        std::size_t length = 0;
        int classIndex = 0;
        bool used = false;
    };

    static std::uint32_t hashOf(const char* data, std::size_t size) {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
        return hash;
    }
    void grow();

    std::vector<Slot> slots_;
    std::string bytes_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_KEYWORDINDEX_H
