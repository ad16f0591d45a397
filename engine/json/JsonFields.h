#pragma once
// Declares the fields a record maps from JSON. The member names are the JSON keys,
// exact case, so one list serves as both declaration order and wire names:
//
//   struct Args { int code = 0; std::string name; ENGINE_JSON_FIELDS(code, name) };
//
// The record gets VisitJsonFields(visitor), which calls visitor("code", code) and so on.
// Kept free of any JSON library so every contract header stays cheap to include.

#define ENGINE_JSON_FIELD_(name) visit(#name, name);
#define ENGINE_JSON_EACH_1_(f, a) f(a)
#define ENGINE_JSON_EACH_2_(f, a, ...) f(a) ENGINE_JSON_EACH_1_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_3_(f, a, ...) f(a) ENGINE_JSON_EACH_2_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_4_(f, a, ...) f(a) ENGINE_JSON_EACH_3_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_5_(f, a, ...) f(a) ENGINE_JSON_EACH_4_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_6_(f, a, ...) f(a) ENGINE_JSON_EACH_5_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_7_(f, a, ...) f(a) ENGINE_JSON_EACH_6_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_8_(f, a, ...) f(a) ENGINE_JSON_EACH_7_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_9_(f, a, ...) f(a) ENGINE_JSON_EACH_8_(f, __VA_ARGS__)
#define ENGINE_JSON_EACH_10_(f, a, ...) f(a) ENGINE_JSON_EACH_9_(f, __VA_ARGS__)
#define ENGINE_JSON_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, name, ...) name
#define ENGINE_JSON_EACH_(f, ...)                                                                  \
    ENGINE_JSON_PICK_(__VA_ARGS__, ENGINE_JSON_EACH_10_, ENGINE_JSON_EACH_9_, ENGINE_JSON_EACH_8_, \
                      ENGINE_JSON_EACH_7_, ENGINE_JSON_EACH_6_, ENGINE_JSON_EACH_5_,               \
                      ENGINE_JSON_EACH_4_, ENGINE_JSON_EACH_3_, ENGINE_JSON_EACH_2_,               \
                      ENGINE_JSON_EACH_1_)                                                         \
    (f, __VA_ARGS__)

#define ENGINE_JSON_FIELDS(...)                            \
    template <class Visitor>                               \
    void VisitJsonFields(Visitor& visit) {                 \
        ENGINE_JSON_EACH_(ENGINE_JSON_FIELD_, __VA_ARGS__) \
    }
