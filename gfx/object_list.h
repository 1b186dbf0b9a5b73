// The one container of the program: a doubly linked list of scene objects with
// a built-in cursor, sharing ownership by reference counting. The list that
// drops an object's last reference destroys it.
#pragma once

#include <cstdint>

namespace gfx {

class SceneObject;

class ObjectList {
public:
    ObjectList();
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    void first();
    bool next();
    SceneObject* current() const;
    SceneObject* firstObject();
    SceneObject* nextObject();

    void pushFront(SceneObject* object);
    void pushBack(SceneObject* object);
    void insertBefore(SceneObject* object);
    void insertAfter(SceneObject* object);
    // The object, or null when this removal destroyed it (or without a cursor).
    SceneObject* removeCurrent();

    void sweep();
    void markAllDead();
    void clear();

    void saveCursor() { savedCursor_ = cursor_; }
    void restoreCursor() { cursor_ = savedCursor_; }

    int32_t size() const { return count_; }

private:
    struct Node {
        Node* previous = nullptr;
        Node* next = nullptr;
        SceneObject* object = nullptr;
    };
    void linkAfter(Node* where, SceneObject* object);

    Node head_;
    Node tail_;
    int32_t count_ = 0;
    Node* cursor_ = nullptr;
    Node* savedCursor_ = nullptr;
};

} // namespace gfx
