#include "engine/linematcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/xpressive/xpressive.hpp>

#include "definitions/regexrule.h"
#include "definitions/simplepattern.h"
#include "engine/regexmatch.h"

namespace sorvane {

namespace xp = boost::xpressive;

namespace {

using LineIter = std::string::const_iterator;
using MatchState = xp::detail::match_state<LineIter>;
using Access = xp::detail::core_access<LineIter>;
using RegexImpl = xp::detail::regex_impl<LineIter>;

constexpr std::size_t kNoWake = static_cast<std::size_t>(-1);

// What comes before a column, as far as where a rule may start goes.
enum : unsigned { kAfterOther = 0, kAfterWord = 1, kAfterLineEnd = 2, kContexts = 3 };

// Where the rules of a line are tried: for every byte the rules whose match
// can start with it, as bit masks over the rules in use, so that a column
// costs a few mask operations and an attempt of just the rules that may
// match there. Built once per set of rules in use and kept.
struct ScanPlan {
  std::vector<int> key;                    // ids of the rules in use, in order
  std::vector<std::uint32_t> ruleIndex;    // their indices in the rule list
  std::vector<const RegexImpl*> impls;     // their compiled expressions
  // Per rule in use: the expression starts with a greedy repeat, after
  // which the library's search goes on behind what the repeat took.
  std::vector<bool> leadingRepeat;
  // Per rule in use: its simple form, matched without the engine; or null.
  std::vector<const SimplePattern*> simple;
  // Rules are tried in groups that end with a rule of non-zero priority.
  struct Segment {
    std::size_t first = 0;                 // first rule in use; bit i is rule first + i
    std::size_t words = 0;                 // 64-bit words per mask
    // Masks by what comes before the column (kAfterOther, kAfterWord,
    // kAfterLineEnd) and by byte (257: 256 is the line end), words each:
    // rules that start with a word boundary drop out after a word byte,
    // rules that start with "^" everywhere but after a line end.
    std::vector<std::uint64_t> byByte;
    const std::uint64_t* masks(unsigned context, std::size_t byte) const {
      return byByte.data() + (context * 257 + byte) * words;
    }
  };
  std::vector<Segment> segments;
};

// A rule's search over the current line: successive non-overlapping
// matches from the line start, each search beginning where the previous
// match ended, and no empty match at the place of an empty one.
struct RuleCursor {
  xp::smatch what;
  std::optional<MatchState> state;
  int ruleId = 0;                         // the rule the state was made for (ids never repeat)
  std::size_t wakeAt = 0;                 // offset where a waiting search goes on
};

// Per-thread scratch storage: plans of the rule sets seen last and one
// cursor per rule in use.
struct Scratch {
  std::vector<std::unique_ptr<ScanPlan>> plans;  // most recent first
  std::vector<std::unique_ptr<RuleCursor>> cursors;
  std::vector<std::uint64_t> ready, waiting, started;  // per cursor bit
  std::vector<int> key;  // ids of the rules in use on this line
};

Scratch& scratch() {
  thread_local Scratch data;
  return data;
}

// Builds the masks for the rules in use.
std::unique_ptr<ScanPlan> makePlan(const std::vector<int>& key,
                                   const std::vector<std::uint32_t>& ruleIndex,
                                   const std::vector<const RegexRule*>& rules) {
  auto plan = std::make_unique<ScanPlan>();
  plan->key = key;
  plan->ruleIndex = ruleIndex;
  for (std::uint32_t index : ruleIndex) {
    const RegexImpl* impl = Access::get_regex_impl(rules[index]->regex).get();
    plan->impls.push_back(impl);
    plan->leadingRepeat.push_back(
        dynamic_cast<const xp::detail::leading_simple_repeat_finder<LineIter>*>(impl->finder_.get()) != nullptr);
    plan->simple.push_back(rules[index]->simple ? &*rules[index]->simple : nullptr);
  }
  std::size_t first = 0;
  while (first < ruleIndex.size()) {
    std::size_t last = first;
    while (last + 1 < ruleIndex.size() && rules[ruleIndex[last]]->priority == 0)
      ++last;
    ScanPlan::Segment segment;
    segment.first = first;
    segment.words = (last - first) / 64 + 1;
    segment.byByte.assign(kContexts * 257 * segment.words, 0);
    for (std::size_t k = first; k <= last; ++k) {
      const LeadBytes& lead = rules[ruleIndex[k]]->leadBytes;
      const std::size_t bit = k - first;
      const std::uint64_t flag = std::uint64_t(1) << (bit % 64);
      // A leading repeat's search skips by what the repeat took, which only
      // the byte masks leave as the library would see it.
      const bool anchored = !lead.anyPosition && !plan->leadingRepeat[k];
      for (unsigned context = 0; context < kContexts; ++context) {
        if (anchored && lead.lineStart && context != kAfterLineEnd)
          continue;
        if (anchored && lead.wordStart && context == kAfterWord)
          continue;
        for (std::size_t b = 0; b < 257; ++b)
          if (lead.anyPosition || (b < 256 && lead.bytes.test(b)))
            segment.byByte[(context * 257 + b) * segment.words + bit / 64] |= flag;
      }
    }
    plan->segments.push_back(std::move(segment));
    first = last + 1;
  }
  return plan;
}

// The plan for the rules in use, from the kept ones when it was seen before.
const ScanPlan& planFor(Scratch& data, const std::vector<std::uint32_t>& active,
                        const std::vector<const RegexRule*>& rules) {
  auto& plans = data.plans;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i]->key == data.key) {
      if (i != 0)
        std::rotate(plans.begin(), plans.begin() + static_cast<std::ptrdiff_t>(i),
                    plans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *plans.front();
    }
  }
  constexpr std::size_t keptPlans = 8;
  if (plans.size() == keptPlans)
    plans.pop_back();
  plans.insert(plans.begin(), makePlan(data.key, active, rules));
  return *plans.front();
}

// Readies the state for the next search after a match: every sub-match
// unmatched again, as a new search would find them.
void clearSubMatches(MatchState& state, const RegexImpl& impl) {
  auto* first = state.sub_matches_ - impl.hidden_mark_count_;
  std::fill(first, state.sub_matches_ + state.mark_count_,
            xp::detail::sub_match_impl<LineIter>(state.begin_));
}

// The context a byte makes for the column after it: kAfterWord for
// letters, digits and "_" of ASCII (word bytes whatever the locale),
// kAfterLineEnd for control and non-ASCII bytes, among which are the
// library's line separators, after which "^" may hold (and for the line
// start), kAfterOther for the rest.
struct ByteContexts {
  unsigned char of[256];
  ByteContexts() {
    for (int c = 0; c < 256; ++c) {
      const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
      of[c] = static_cast<unsigned char>(word ? kAfterWord : (c < 0x20 || c >= 0x7f ? kAfterLineEnd : kAfterOther));
    }
  }
};
const ByteContexts byteContexts;

}  // namespace

void matchLine(const std::vector<const RegexRule*>& rules, const std::vector<std::uint32_t>& active,
               const std::string& lineText, MatchTable& table) {
  if (active.empty())
    return;
  Scratch& data = scratch();
  data.key.clear();
  for (std::uint32_t index : active)
    data.key.push_back(rules[index]->ruleId);
  const ScanPlan& plan = planFor(data, active, rules);
  while (data.cursors.size() < plan.ruleIndex.size())
    data.cursors.push_back(std::make_unique<RuleCursor>());

  const LineIter lineBegin = lineText.begin();
  const LineIter lineEnd = lineText.end();
  const std::size_t lineLength = lineText.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(lineText.data());
  bool stopped = false;

  // Records the match the cursor holds; false when the rule ends the line's
  // matching (non-zero priority).
  auto takeMatch = [&](RuleCursor& cursor, const RegexRule& rule, std::uint32_t index) {
    const xp::smatch& m = cursor.what;
    const std::size_t groups = m.size();
    const std::size_t group = rule.captureGroup >= 0 ? static_cast<std::size_t>(rule.captureGroup)
                                                     : groups - 1;
    if (group < groups && m[group].matched)
      table.record(static_cast<std::size_t>(m[group].first - lineBegin) + 1,
                          static_cast<std::uint32_t>(m[group].length()), index);
    else
      table.record(0, 0, index);
    return rule.priority == 0;
  };

  for (const ScanPlan::Segment& segment : plan.segments) {
    const std::size_t words = segment.words;
    data.ready.assign(words, ~std::uint64_t(0));
    data.waiting.assign(words, 0);
    data.started.assign(words, 0);
    std::uint64_t* ready = data.ready.data();
    std::uint64_t* waiting = data.waiting.data();
    std::uint64_t* started = data.started.data();
    std::size_t nextWake = kNoWake;

    // Tries the rule (bit of this segment) at one offset. A match puts its
    // search to sleep until the match's end; a rule with no further match
    // on the line leaves both ready and waiting.
    auto tryAt = [&](std::size_t bit, std::size_t offset) {
      const std::size_t position = segment.first + bit;
      const std::uint64_t flag = std::uint64_t(1) << (bit % 64);
      RuleCursor& cursor = *data.cursors[position];
      const std::uint32_t index = plan.ruleIndex[position];
      const RegexRule& rule = *rules[index];
      auto sleepUntil = [&](std::size_t wake) {
        ready[bit / 64] &= ~flag;
        waiting[bit / 64] |= flag;
        cursor.wakeAt = wake;
        nextWake = std::min(nextWake, wake);
      };
      if (const SimplePattern* simple = plan.simple[position]) {
        // One forward scan; no match leaves the rule ready for its next
        // candidate column, as a failed attempt of the engine does.
        const std::size_t length = simple->matchAt(bytes, lineLength, offset);
        if (length == 0)
          return;
        // Such an expression has no groups: a named one took no part.
        if (rule.captureGroup > 0)
          table.record(0, 0, index);
        else
          table.record(offset + 1, static_cast<std::uint32_t>(length), index);
        if (rule.priority != 0) {
          ready[bit / 64] &= ~flag;
          stopped = true;
          return;
        }
        sleepUntil(offset + length);
        return;
      }
      const RegexImpl& impl = *plan.impls[position];
      if (!(started[bit / 64] & flag)) {
        started[bit / 64] |= flag;
        if (!cursor.state) {
          cursor.state.emplace(lineBegin, lineEnd, cursor.what, impl, xp::regex_constants::match_default);
        } else {
          MatchState& state = *cursor.state;
          state.begin_ = state.cur_ = state.next_search_ = lineBegin;
          state.end_ = lineEnd;
          state.flags_ = xp::detail::match_flags(xp::regex_constants::match_default);
          // The same rule again needs only its sub-matches cleared.
          if (cursor.ruleId == rule.ruleId)
            clearSubMatches(state, impl);
          else
            state.reset(cursor.what, impl);
        }
        cursor.ruleId = rule.ruleId;
      }
      MatchState& state = *cursor.state;
      bool notNull = false;
      for (;;) {
        state.cur_ = lineBegin + static_cast<std::ptrdiff_t>(offset);
        state.sub_match(0).begin_ = state.cur_;
        state.flags_.match_not_null_ = notNull;
        bool matched;
        try {
          matched = Access::match(rule.regex, state);
        } catch (...) {
          // The library gave up (its stack ran out): the state is set up
          // from scratch next time.
          cursor.ruleId = 0;
          throw;
        }
        if (!matched) {
          // After an empty match the search goes on at the next byte; after
          // a leading repeat, where the repeat stopped (as the library's
          // own search does, which also keeps long runs linear).
          std::size_t resume = offset + 1;
          if (plan.leadingRepeat[position])
            resume = std::max(resume, static_cast<std::size_t>(state.next_search_ - lineBegin));
          if (notNull || plan.leadingRepeat[position])
            sleepUntil(resume);
          return;
        }
        const std::size_t end = static_cast<std::size_t>(cursor.what[0].second - lineBegin);
        if (!takeMatch(cursor, rule, index)) {
          ready[bit / 64] &= ~flag;
          stopped = true;
          return;
        }
        clearSubMatches(state, impl);
        if (end != offset) {
          sleepUntil(end);
          return;
        }
        // An empty match: the next one may not be empty at the same place.
        if (offset == lineLength) {
          ready[bit / 64] &= ~flag;
          return;
        }
        notNull = true;
      }
    };

    // Searches whose last match ended at or before offset go on.
    auto wakeSleepers = [&](std::size_t offset) {
      nextWake = kNoWake;
      for (std::size_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = waiting[w]; bits != 0; bits &= bits - 1) {
          const std::size_t bit = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
          const std::size_t wake = data.cursors[segment.first + bit]->wakeAt;
          if (wake <= offset) {
            const std::uint64_t flag = std::uint64_t(1) << (bit % 64);
            waiting[w] &= ~flag;
            ready[w] |= flag;
          } else {
            nextWake = std::min(nextWake, wake);
          }
        }
      }
    };
    // Tries the ready rules that may start at offset, after context, with
    // byte (256: the line end).
    auto tryCandidates = [&](std::size_t offset, unsigned context, std::size_t byte) {
      const std::uint64_t* candidates = segment.masks(context, byte);
      for (std::size_t w = 0; w < words; ++w)
        for (std::uint64_t bits = candidates[w] & ready[w]; bits != 0; bits &= bits - 1)
          tryAt(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)), offset);
    };
    unsigned context = kAfterLineEnd;
    if (words == 1) {
      // Most columns have no ready candidate: one mask test each.
      for (std::size_t offset = 0; offset < lineLength; ++offset) {
        if (offset >= nextWake)
          wakeSleepers(offset);
        const unsigned char byte = bytes[offset];
        for (std::uint64_t bits = *segment.masks(context, byte) & ready[0]; bits != 0; bits &= bits - 1)
          tryAt(static_cast<std::size_t>(__builtin_ctzll(bits)), offset);
        context = byteContexts.of[byte];
      }
    } else {
      for (std::size_t offset = 0; offset < lineLength; ++offset) {
        if (offset >= nextWake)
          wakeSleepers(offset);
        tryCandidates(offset, context, bytes[offset]);
        context = byteContexts.of[bytes[offset]];
      }
    }
    if (lineLength >= nextWake)
      wakeSleepers(lineLength);
    tryCandidates(lineLength, context, 256);
    if (stopped)
      break;
  }
}

}  // namespace sorvane
