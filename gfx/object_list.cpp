/*
 * Keeps scene objects in a doubly linked list between the sentinel nodes head_ and tail_, so
 * linking and unlinking never meet a null neighbour. One cursor walks the list, and the insert
 * methods place new objects relative to it. Every link raises the object's refCount and every
 * removal lowers it; an object is deleted when its count drops to zero. Removal is normally
 * deferred: objects flagged dead are unlinked by sweep, and clear flags them all and then sweeps.
 */
#include "gfx/object_list.h"

#include "gfx/scene_object.h"

namespace gfx {

ObjectList::ObjectList()
{
    head_.next = &tail_;
    tail_.previous = &head_;
    tail_.next = &tail_;
}

ObjectList::~ObjectList()
{
    clear();
}

void ObjectList::first()
{
    // On an empty list the cursor becomes null, so current() returns null.
    cursor_ = count_ > 0 ? head_.next : nullptr;
}

bool ObjectList::next()
{
    // The cursor stops at the last real node, and stepping past it clears the cursor, so a loop
    // ends when next returns false.
    if (cursor_ && cursor_->next != &tail_) {
        cursor_ = cursor_->next;
        return true;
    }
    cursor_ = nullptr;
    return false;
}

SceneObject* ObjectList::current() const
{
    return cursor_ ? cursor_->object : nullptr;
}

SceneObject* ObjectList::firstObject()
{
    first();
    return current();
}

SceneObject* ObjectList::nextObject()
{
    next();
    return current();
}

void ObjectList::linkAfter(Node* where, SceneObject* object)
{
    Node* node = new Node;
    node->object = object;
    node->previous = where;
    node->next = where->next;
    where->next->previous = node;
    where->next = node;
    ++count_;
    ++object->refCount;
}

void ObjectList::pushFront(SceneObject* object)
{
    linkAfter(&head_, object);
    // Both push methods move the cursor onto the new node; insertBefore and insertAfter leave it
    // where it was.
    cursor_ = head_.next;
}

void ObjectList::pushBack(SceneObject* object)
{
    linkAfter(tail_.previous, object);
    cursor_ = tail_.previous;
}

void ObjectList::insertBefore(SceneObject* object)
{
    if (!cursor_) {
        pushFront(object);
        return;
    }
    linkAfter(cursor_->previous, object);
}

void ObjectList::insertAfter(SceneObject* object)
{
    if (!cursor_) {
        pushFront(object);
        return;
    }
    linkAfter(cursor_, object);
}

SceneObject* ObjectList::removeCurrent()
{
    if (!cursor_)
        return nullptr;
    Node* node = cursor_;
    // The cursor moves on to the following node, so a loop that removes instead of calling next
    // still visits each node once. The saved cursor is cleared so that restoreCursor never returns
    // a freed node.
    cursor_ = node->next != &tail_ ? node->next : nullptr;
    if (savedCursor_ == node)
        savedCursor_ = nullptr;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    --count_;
    SceneObject* object = node->object;
    delete node;
    // The object survives while another list still links it; only the last reference deletes it.
    if (--object->refCount <= 0) {
        delete object;
        return nullptr;
    }
    return object;
}

void ObjectList::sweep()
{
    // The count is read before the loop, so it allows one step per original node whether the step
    // removes a node or moves past it.
    int32_t n = count_;
    first();
    for (int32_t i = 0; i < n && cursor_; ++i) {
        if (cursor_->object->dead)
            removeCurrent();
        else
            next();
    }
}

void ObjectList::markAllDead()
{
    for (Node* node = head_.next; node != &tail_; node = node->next)
        node->object->dead = true;
    cursor_ = nullptr;
}

void ObjectList::clear()
{
    markAllDead();
    sweep();
}

} // namespace gfx
