#pragma once
// The pieces a session's table of keys is made of (the table itself is in work/session_file.cpp).
// A key names one field of the record its JSON object is read into (the session, an added
// measurement, a slot, ...): its JSON type, how a value of it is read and checked, the value a
// file that leaves it out stands for, whether a file must hold it and whether the writer leaves
// it out at that value. Objects and arrays of
// objects are keys too, each with a table of its own keys, so one reader and one writer walk
// the whole file.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "work/session_file.h"

namespace ostrelic::session_keys {

// Thrown while a file is read and caught by parseSession: one problem ends the reading.
struct Refusal {
    std::string reason;
};

inline std::string quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] inline void refuse(const std::string& path, const std::string& problem) {
    throw Refusal{quoted(path) + " " + problem + "."};
}

// How a value of type V is held in the file. read refuses a value the program cannot take,
// naming the key by its path.
template <class V>
struct Codec {
    QJsonValue::Type type;
    const char* typeName;  // "must be <typeName>" when the file holds another JSON type
    std::function<V(const QJsonValue&, const std::string& path)> read;
    std::function<QJsonValue(const V&)> write;
};

// Whether a file must hold the key, given what was read of its object before it.
template <class R>
struct Need {
    const char* said;  // "yes", "no" or the condition, as the manual says it
    std::function<bool(const R&)> holds;
};
template <class R>
Need<R> required() { return {"yes", [](const R&) { return true; }}; }
template <class R>
Need<R> optional() { return {"no", [](const R&) { return false; }}; }

enum class Written { Always, UnlessDefault };

template <class R>
struct Key {
    std::string name;
    // Reads the key of object (named path in messages) into the record; a key the object does
    // not hold is read as its default.
    std::function<void(const QJsonObject& object, const std::string& path, R& record)> read;
    std::function<void(const R& record, QJsonObject& object)> write;
    std::vector<SessionKey> described;  // this key, or the keys inside it, for sessionKeys()
};

template <class R>
void readKeys(const std::vector<Key<R>>& keys, const QJsonObject& object, const std::string& prefix, R& record) {
    for (const Key<R>& key : keys) key.read(object, prefix.empty() ? key.name : prefix + "." + key.name, record);
}

template <class R>
QJsonObject writeKeys(const std::vector<Key<R>>& keys, const R& record) {
    QJsonObject object;
    for (const Key<R>& key : keys) key.write(record, object);
    return object;
}

// The described keys inside the key named name, their paths below it.
inline std::vector<SessionKey> inside(const std::string& name, const std::vector<SessionKey>& keys) {
    std::vector<SessionKey> named;
    for (SessionKey key : keys) named.push_back({name + "." + key.path, key.required, key.example});
    return named;
}

template <class R>
std::vector<SessionKey> describedKeys(const std::vector<Key<R>>& keys) {
    std::vector<SessionKey> all;
    for (const Key<R>& key : keys) all.insert(all.end(), key.described.begin(), key.described.end());
    return all;
}

// The member of object, refused when it is there but of another JSON type.
inline std::optional<QJsonValue> member(const QJsonObject& object, const std::string& name, const std::string& path,
                                        QJsonValue::Type type, const char* typeName) {
    const auto found = object.find(QString::fromStdString(name));
    if (found == object.end()) return std::nullopt;
    if (found->type() != type) refuse(path, std::string("must be ") + typeName);
    return *found;
}

[[noreturn]] inline void missing(const std::string& path) { throw Refusal{"The key " + quoted(path) + " is missing."}; }

// A key holding one value: of(record) is the field it reads and writes.
template <class R, class V, class Field>
Key<R> field(std::string name, Field of, Codec<V> codec, V fallback, Need<R> need, Written written,
             std::string example) {
    Key<R> key{name, {}, {}, {{name, need.said, std::move(example)}}};
    key.read = [=](const QJsonObject& object, const std::string& path, R& record) {
        const auto value = member(object, name, path, codec.type, codec.typeName);
        if (!value && need.holds(record)) missing(path);
        std::invoke(of, record) = value ? codec.read(*value, path) : fallback;
    };
    key.write = [=](const R& record, QJsonObject& object) {
        const V& value = std::invoke(of, record);
        if (written == Written::UnlessDefault && value == fallback) return;
        object[QString::fromStdString(name)] = codec.write(value);
    };
    return key;
}

// A required key that says what the file is: the writer writes value, and codec refuses what
// this program does not read.
template <class R, class V>
Key<R> fixed(std::string name, Codec<V> codec, V value, std::string example) {
    Key<R> key{name, {}, {}, {{name, "yes", std::move(example)}}};
    key.read = [=](const QJsonObject& object, const std::string& path, R&) {
        const auto found = member(object, name, path, codec.type, codec.typeName);
        if (!found) missing(path);
        codec.read(*found, path);
    };
    key.write = [=](const R&, QJsonObject& object) { object[QString::fromStdString(name)] = codec.write(value); };
    return key;
}

// A key holding an object of keys, read into part(record); an object the file leaves out reads
// as an empty one. The writer leaves out an object that would be empty.
template <class R, class S, class Part>
Key<R> object(std::string name, Part part, std::vector<Key<S>> keys, Need<R> need) {
    Key<R> key{name, {}, {}, inside(name, describedKeys(keys))};
    key.read = [=](const QJsonObject& object, const std::string& path, R& record) {
        const auto value = member(object, name, path, QJsonValue::Object, "an object");
        if (!value && need.holds(record)) missing(path);
        readKeys(keys, value ? value->toObject() : QJsonObject{}, path, std::invoke(part, record));
    };
    key.write = [=](const R& record, QJsonObject& object) {
        const QJsonObject inner = writeKeys(keys, std::invoke(part, record));
        if (!inner.isEmpty()) object[QString::fromStdString(name)] = inner;
    };
    return key;
}

// Where the elements of an array key are held in its record: taken out to be written, and put
// in all at once when read, so that one element of the file may fill more than one field of
// the record (an added measurement fills a sweep of the work and its record).
template <class R, class E>
struct Elements {
    std::function<std::vector<E>(const R&)> get;
    std::function<void(R&, std::vector<E>)> put;
};

// The elements of a member of the record that is a vector or an array; an array keeps its
// elements past those read.
template <class R, class E, class Items>
Elements<R, E> held(Items items) {
    return {[=](const R& record) {
                const auto& all = std::invoke(items, record);
                return std::vector<E>(all.begin(), all.end());
            },
            [=](R& record, std::vector<E> read) {
                auto& all = std::invoke(items, record);
                if constexpr (requires { all.assign(read.begin(), read.end()); }) all.assign(read.begin(), read.end());
                else std::move(read.begin(), read.end(), all.begin());
            }};
}

// A key holding an array of at most `most` objects, each read into an element put into the
// record; check sees each element read and those before it. An array the file leaves out
// holds no element.
template <class R, class E>
Key<R> array(std::string name, Elements<R, E> elements, std::vector<Key<E>> keys, std::size_t most, Written written,
             std::function<void(const std::vector<E>& before, const E& element, const std::string& path)> check = {}) {
    Key<R> key{name, {}, {}, inside(name + "[]", describedKeys(keys))};
    key.read = [=](const QJsonObject& object, const std::string& path, R& record) {
        const auto value = member(object, name, path, QJsonValue::Array, "an array");
        const QJsonArray values = value ? value->toArray() : QJsonArray{};
        if (static_cast<std::size_t>(values.size()) > most)
            refuse(path, "holds more than " + std::to_string(most) + " entries");
        std::vector<E> read;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            if (!values[i].isObject()) refuse(at, "must be an object");
            E element{};
            readKeys(keys, values[i].toObject(), at, element);
            if (check) check(read, element, at);
            read.push_back(std::move(element));
        }
        elements.put(record, std::move(read));
    };
    key.write = [=](const R& record, QJsonObject& object) {
        QJsonArray values;
        for (const E& element : elements.get(record)) values.append(writeKeys(keys, element));
        if (written == Written::Always || !values.isEmpty()) object[QString::fromStdString(name)] = values;
    };
    return key;
}

}  // namespace ostrelic::session_keys
