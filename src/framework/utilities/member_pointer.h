// The record and the field type a pointer to a data member names: what the
// tables whose rows name a member (keyword tables, option tables) take their
// types from.
#pragma once

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Record = C;
  using Field = T;
};
template <auto Member>
using MemberRecord = typename MemberOf<decltype(Member)>::Record;
template <auto Member>
using MemberField = typename MemberOf<decltype(Member)>::Field;
