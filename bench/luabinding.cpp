// Costs of the Lua binding on the paths that script hooks take for every token.
#include <benchmark/benchmark.h>

#include <string>

#include "luabinding/luabinding.h"

using namespace LuaBinding;

namespace {

// A token hook of the usual shape: six arguments, one string or nothing back.
const char* const hookScript =
    "return function(token, state, kwclass, lineHasCode, line, column)\n"
    "  if state == 13 and kwclass == 1 then return '<b>' .. token .. '</b>' end\n"
    "end";

// The same hook keeping a name table and a counter in upvalues.
const char* const hookWithUpvaluesScript =
    "local seen, names\n"
    "return function(token, state, kwclass, lineHasCode, line, column)\n"
    "  local p = print\n"
    "  seen = (seen or 0) + 1\n"
    "  names = names or {}\n"
    "  if state == 13 then return token end\n"
    "end";

// A larger hook, closer to what definitions carry: its chunk is several times longer.
const char* const largeHookScript =
    "return function(token, state, kwclass, lineHasCode, line, column)\n"
    "  local tags = { [1] = 'b', [2] = 'i', [3] = 'u', [4] = 'em', [5] = 'strong' }\n"
    "  local function wrap(tag, text) return '<' .. tag .. '>' .. text .. '</' .. tag .. '>' end\n"
    "  if state == 13 and tags[kwclass] then return wrap(tags[kwclass], token) end\n"
    "  if state == 4 and token:find('TODO', 1, true) then return wrap('mark', token) end\n"
    "  if state == 1 and #token > 80 then return wrap('span', token:sub(1, 80)) end\n"
    "  if state == 2 and tonumber(token) and tonumber(token) > 1e6 then return wrap('big', token) end\n"
    "  if line == 1 and column == 0 and token:sub(1, 2) == '#!' then return wrap('shebang', token) end\n"
    "end";

// A state-change hook that only reads a global, as most calls of a definition's hook do.
const char* const globalReadingHookScript =
    "return function(oldState, newState, token, kwclass, line, column)\n"
    "  if InRawString then return newState end\n"
    "end";

// Argument 0 picks the short hook and any other value the large one; a benchmark that calls this
// must therefore register an Arg.
const char* hookFor(const benchmark::State& bench) { return bench.range(0) == 0 ? hookScript : largeHookScript; }

// The values follow the hooks' parameter order: token, state, kwclass, lineHasCode, line, column.
// State 13 with class 1 takes the tagging branch in both the short and the large hook, and both
// return "<b>while</b>", so the two runs differ in the script's size and work, not in the result.
LuaValueList hookArguments() { return {"while", 13, 1, true, 120, 4}; }

// Takes the first value the chunk returns, so the script must return its function first.
LuaCallable loadCallable(LuaState& state, const char* script) { return state.runText(script)[0].toCallable(); }

// The hook is created in one state and invoked in another, so the timing covers a callable that
// did not originate in the calling state. The chunk size is reported as a counter to relate the
// time to it.
void BM_InvokeHook(benchmark::State& bench) {
    LuaState source, target;
    LuaCallable hook = loadCallable(source, hookFor(bench));
    bench.counters["chunk bytes"] = static_cast<double>(hook.size());
    LuaValueList args = hookArguments();
    for (auto _ : bench) benchmark::DoNotOptimize(target.invoke(hook, args, "getDecorateFct call"));
}
BENCHMARK(BM_InvokeHook)->Arg(0)->Arg(1);

// Both upvalues are still nil when the hook is taken from its chunk; the "or" expressions in the
// script supply the 0 and the empty table. State 13 makes the hook return the token unchanged.
void BM_InvokeHookWithUpvalues(benchmark::State& bench) {
    LuaState source, target;
    LuaCallable hook = loadCallable(source, hookWithUpvaluesScript);
    LuaValueList args = hookArguments();
    for (auto _ : bench) benchmark::DoNotOptimize(target.invoke(hook, args, "getDecorateFct call"));
}
BENCHMARK(BM_InvokeHookWithUpvalues);

// The engine's form of a state-change call: borrowed arguments, the token viewed.
void BM_InvokeGlobalReadingHook(benchmark::State& bench) {
    // The target state never sets InRawString, so the global reads as nil and the hook returns
    // nothing.
    LuaState source, target;
    LuaCallable hook = loadCallable(source, globalReadingHookScript);
    const std::string token = "while";
    for (auto _ : bench) {
        // The array is rebuilt in every iteration and thus part of the time. The call gets a bare
        // pointer, so the count 6 must be kept equal to the number of elements, and the token has
        // to outlive the call.
        const LuaArgument args[] = {4, 1, token, 0, 120, 4};
        benchmark::DoNotOptimize(target.invoke(hook, args, 6, "getValidateStateChangeFct call"));
    }
}
BENCHMARK(BM_InvokeGlobalReadingHook);

// The same call with the arguments as a value list.
void BM_InvokeGlobalReadingHookWithValueList(benchmark::State& bench) {
    // Script, states and argument values equal those of the previous benchmark. The list is a
    // temporary inside the loop, so building and destroying it is timed, and the difference
    // between the two results is the price of the argument form.
    LuaState source, target;
    LuaCallable hook = loadCallable(source, globalReadingHookScript);
    const std::string token = "while";
    for (auto _ : bench)
        benchmark::DoNotOptimize(target.invoke(
            hook, LuaValueList{4, 1, token, 0, 120, 4}, "getValidateStateChangeFct call"));
}
BENCHMARK(BM_InvokeGlobalReadingHookWithValueList);

// The cost without a kept loaded form: the chunk is loaded again for every call.
void BM_LoadAndCallHook(benchmark::State& bench) {
    LuaState source, target;
    // Kept as a LuaValue because the loop pushes it onto the raw stack instead of going through
    // invoke.
    LuaValue hook(loadCallable(source, hookFor(bench)));
    bench.counters["chunk bytes"] = static_cast<double>(hook.toCallable().size());
    LuaValueList args = hookArguments();
    lua_State* L = target.handle();
    for (auto _ : bench) {
        // The push must come directly before the call, which expects the function on top of the
        // target's stack.
        PushLuaValue(L, hook);
        benchmark::DoNotOptimize(Impl::CallStackTopFunction(L, args));
    }
}
BENCHMARK(BM_LoadAndCallHook)->Arg(0)->Arg(1);

void BM_InvokeNative(benchmark::State& bench) {
    LuaState state;
    // A library function called in the state that owns it: no script code runs and nothing crosses
    // between states.
    LuaCallable native = state["math"]["max"].read().toCallable();
    LuaValueList args{3, 9, 4};
    for (auto _ : bench) benchmark::DoNotOptimize(state.invoke(native, args));
}
BENCHMARK(BM_InvokeNative);

void BM_CallGlobalByPath(benchmark::State& bench) {
    LuaState state;
    // The script text starts with "return", which would end the chunk if placed here directly.
    // Inside a function that is called at once, that return hands the hook to the assignment
    // instead.
    state.runText(std::string("Decorate = (function() ") + hookScript + " end)()");
    LuaValueList args = hookArguments();
    // The path is built once, before the loop, so its construction stays out of the timing.
    LuaKeyPath path = state["Decorate"];
    for (auto _ : bench) benchmark::DoNotOptimize(path(args));
}
BENCHMARK(BM_CallGlobalByPath);

void BM_ReadKeyPath(benchmark::State& bench) {
    LuaState state;
    state.runText("Keywords = { { Id = 1, List = { 'if', 'else' } } }");
    // The path is built anew in each iteration, so its construction is timed together with the
    // read. Lua counts from 1: the index picks the first entry, whose Id is 1.
    for (auto _ : bench) benchmark::DoNotOptimize(state["Keywords"][1]["Id"].read());
}
BENCHMARK(BM_ReadKeyPath);

void BM_ConvertTable(benchmark::State& bench) {
    LuaState state;
    // With an argument of 16 the table holds "keyword1" to "keyword16" under the keys 1 to 16.
    state.runText("t = {} for i = 1, " + std::to_string(bench.range(0)) + " do t[i] = 'keyword' .. i end");
    lua_State* L = state.handle();
    // The table stays on the stack through all iterations. The conversion has to leave the stack
    // height unchanged, or index -1 would name another value the next time.
    lua_getglobal(L, "t");
    for (auto _ : bench) benchmark::DoNotOptimize(ToLuaValue(L, -1));
    lua_pop(L, 1);
}
BENCHMARK(BM_ConvertTable)->Arg(16)->Arg(1024);

// No script has run, so the table holds just what creating the state put there.
void BM_GlobalTableOfFreshState(benchmark::State& bench) {
    LuaState state;
    for (auto _ : bench) benchmark::DoNotOptimize(state.globalTable());
}
BENCHMARK(BM_GlobalTableOfFreshState);

// The chunk sets no global, so iterations can share one state without building on each other.
void BM_RunSmallChunk(benchmark::State& bench) {
    LuaState state;
    for (auto _ : bench) benchmark::DoNotOptimize(state.runText("return 1, 'a'"));
}
BENCHMARK(BM_RunSmallChunk);

// The state is local to the loop body, so its destruction is timed along with its creation.
void BM_CreateState(benchmark::State& bench) {
    for (auto _ : bench) {
        LuaState state;
        benchmark::DoNotOptimize(state.handle());
    }
}
BENCHMARK(BM_CreateState);

} // namespace
