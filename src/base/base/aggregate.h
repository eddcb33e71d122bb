#pragma once
// How many members an aggregate has, counted at compile time by how many initialisers its
// brace initialisation takes: what the record types' field lists are checked against, so a
// member added to a record cannot be left out of the save file unnoticed.

#include <cstddef>
#include <utility>

namespace kestavo {

namespace detail {

// Converts to any member's type (never called: it lives only in unevaluated checks).
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
constexpr bool takes_initialisers(std::index_sequence<I...>) {
    return requires {
        T{(void(I), AnyMember{})...};
    };
}

}  // namespace detail

// The number of members of the aggregate `T` (a base class counts as one).
template <class T, std::size_t N = 0>
consteval std::size_t member_count() {
    if constexpr (detail::takes_initialisers<T>(std::make_index_sequence<N + 1>{}))
        return member_count<T, N + 1>();
    else
        return N;
}

}  // namespace kestavo
