#pragma once
// Work the main thread should not wait for (parsing a large data file), run on a thread of its own
// where the platform has threads. A browser page built without threads runs it at once on the main
// thread instead, so the future is ready when it is returned and the caller's polling goes on as is.

#include <future>
#include <type_traits>
#include <utility>

template <class Work>
std::future<std::invoke_result_t<Work>> StartBackgroundWork(Work work) {
#ifdef __EMSCRIPTEN__
    std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
    std::future<std::invoke_result_t<Work>> result = task.get_future();
    task();
    return result;
#else
    return std::async(std::launch::async, std::move(work));
#endif
}
