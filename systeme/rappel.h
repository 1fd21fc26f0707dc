// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A call to something callable, without owning it or allocating: the
// store's statements hand each row to their caller through one of these,
// and so do the leaderboard's packed rows.
#include <type_traits>
#include <utility>

template <class Signature>
class Rappel;
template <class R, class... A>
class Rappel<R(A...)> {
public:
    // Made from any callable, like std::function, which must outlive the
    // call it is handed to.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Rappel>>>
    Rappel(F&& f)
        : objet_(const_cast<void*>(static_cast<const void*>(&f))),
          appel_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
          }) {}
    R operator()(A... a) const { return appel_(objet_, std::forward<A>(a)...); }

private:
    void* objet_;
    R (*appel_)(void*, A...);
};
