#include "platform/time/routine.hpp"

#include <algorithm>
#include <cassert>

namespace st {

namespace {
uint64_t next_routine_id = 1;  // the engine runs on one thread
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // destroys nested frames too: they live in this one
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& inner = handle_.promise();
    inner.clock = awaiting.promise().clock;
    inner.parent = awaiting;
    awaiting.promise().child = handle_;
    return handle_;  // run the nested routine now, up to its first wait
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    Handle parent = finished.promise().parent;
    if (!parent) return std::noop_coroutine();
    parent.promise().child = {};
    return parent;  // the awaiting routine goes on in the same step
}

void WaitSeconds::await_suspend(Routine::Handle waiting) noexcept {
    Routine::promise_type& p = waiting.promise();
    assert(p.clock && "a routine must be started through a component");
    p.waited_from_us = p.clock->now_us();
    p.wake_us = p.waited_from_us + duration_us;
    p.wake_frame = p.clock->frame_index() + 1;
    p.waits_for_time = true;
}

void NextFrame::await_suspend(Routine::Handle waiting) noexcept {
    Routine::promise_type& p = waiting.promise();
    assert(p.clock && "a routine must be started through a component");
    p.wake_us = 0;
    p.wake_frame = p.clock->frame_index() + 1;
    p.waits_for_time = false;
}

RoutineSet::~RoutineSet() {
    for (Entry& e : entries_)
        if (e.top) e.top.destroy();
}

RoutineId RoutineSet::start(Routine routine) {
    assert(clock_ && "the component is not attached to a scene");
    Routine::Handle h = routine.release();
    if (!h) return {};
    h.promise().clock = clock_;
    const uint64_t id = next_routine_id++;
    entries_.push_back(Entry{id, h, 0, false});
    ++live_count_;
    resume(entries_.size() - 1);
    return RoutineId{id};
}

void RoutineSet::resume(size_t index) {
    // Resume the innermost routine of the chain: a nested routine waits on behalf of its callers.
    Routine::Handle leaf = entries_[index].top;
    while (leaf.promise().child) leaf = leaf.promise().child;
    ++entries_[index].running;
    ++ticking_;
    leaf.resume();  // may start, stop or destroy anything; `entries_` may grow
    --ticking_;
    Entry& e = entries_[index];
    --e.running;
    if (e.top && (e.top.done() || e.stopped)) end(e);
    if (ticking_ == 0) compact();
}

void RoutineSet::end(Entry& entry) {
    Routine::Handle h = entry.top;
    entry.top = {};
    entry.stopped = false;
    --live_count_;
    h.destroy();
}

void RoutineSet::stop(RoutineId id) {
    ++ticking_;  // a destroyed frame's locals may call back into this set
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id != id.value || !e.top) continue;
        if (e.running > 0) e.stopped = true;  // ends when it next waits
        else end(e);
        break;
    }
    --ticking_;
    if (ticking_ == 0) compact();
}

void RoutineSet::stop_all() {
    // Only the routines that exist now: a routine started right after this call lives.
    ++ticking_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.top) continue;
        if (e.running > 0) e.stopped = true;
        else end(e);
    }
    --ticking_;
    if (ticking_ == 0) compact();
}

bool RoutineSet::due(const Routine::Handle& top) const {
    Routine::Handle leaf = top;
    while (leaf.promise().child) leaf = leaf.promise().child;
    const Routine::promise_type& p = leaf.promise();
    if (clock_->frame_index() < p.wake_frame) return false;
    return !p.waits_for_time || (clock_->now_us() >= p.wake_us && clock_->now_us() > p.waited_from_us);
}

bool RoutineSet::tick() {
    const size_t count = entries_.size();  // routines started during this tick wait for the next frame
    ++ticking_;
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].top || entries_[i].stopped || entries_[i].running > 0) continue;
        if (due(entries_[i].top)) resume(i);
    }
    --ticking_;
    if (ticking_ == 0) compact();
    return live_count_ > 0;
}

void RoutineSet::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.top; });
}

}  // namespace st
