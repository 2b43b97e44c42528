// Pointer lists and arrays with the semantics the data and link code relies on: positions that stay
// valid while other elements are inserted or removed, so a list can be edited while it is walked
// (take the next position first, then remove the current one).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CObject.h"

struct KesListNode;
using POSITION = KesListNode*;

// A doubly linked list of pointers; POSITION is a node.
template <typename T>
class KesPtrList {
public:
    KesPtrList() = default;
    KesPtrList(const KesPtrList&) = delete;
    KesPtrList& operator=(const KesPtrList&) = delete;
    ~KesPtrList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    T& GetHead() { return N(m_head)->value; }
    T GetHead() const { return N(m_head)->value; }
    T& GetTail() { return N(m_tail)->value; }
    T GetTail() const { return N(m_tail)->value; }

    POSITION AddHead(T value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(T value) { return InsertAfter(GetTailPosition(), value); }
    // Appends (or prepends) the elements of another list; the other list is unchanged.
    void AddTail(const KesPtrList* other)
    {
        for (POSITION p = other->GetHeadPosition(); p;)
            AddTail(other->GetNext(p));
    }
    void AddHead(const KesPtrList* other)
    {
        for (POSITION p = other->GetTailPosition(); p;)
            AddHead(other->GetPrev(p));
    }

    T RemoveHead()
    {
        T value = N(m_head)->value;
        RemoveAt(m_head);
        return value;
    }
    T RemoveTail()
    {
        T value = N(m_tail)->value;
        RemoveAt(m_tail);
        return value;
    }

    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    // Returns the element at `pos` and moves `pos` to the next (or previous) node, null at the end.
    T& GetNext(POSITION& pos) const
    {
        Node* n = N(pos);
        pos = P(n->next);
        return n->value;
    }
    T& GetPrev(POSITION& pos) const
    {
        Node* n = N(pos);
        pos = P(n->prev);
        return n->value;
    }
    T& GetAt(POSITION pos) const { return N(pos)->value; }
    void SetAt(POSITION pos, T value) { N(pos)->value = value; }

    POSITION InsertBefore(POSITION pos, T value)
    {
        Node* n = new Node{value, nullptr, nullptr};
        Node* at = N(pos);
        if (!at) { // empty list or insertion at the head of an empty list
            n->next = N(m_head);
            if (m_head)
                N(m_head)->prev = n;
            else
                m_tail = P(n);
            m_head = P(n);
        } else {
            n->next = at;
            n->prev = at->prev;
            if (at->prev)
                at->prev->next = n;
            else
                m_head = P(n);
            at->prev = n;
        }
        ++m_count;
        return P(n);
    }
    POSITION InsertAfter(POSITION pos, T value)
    {
        Node* at = N(pos ? pos : m_tail); // null: after the last element
        if (!at)
            return InsertBefore(nullptr, value);
        Node* n = new Node{value, at, at->next};
        if (at->next)
            at->next->prev = n;
        else
            m_tail = P(n);
        at->next = n;
        ++m_count;
        return P(n);
    }

    void RemoveAt(POSITION pos)
    {
        Node* n = N(pos);
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = P(n->next);
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = P(n->prev);
        delete n;
        --m_count;
    }
    void RemoveAll()
    {
        Node* n = N(m_head);
        while (n) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        POSITION p = m_head;
        while (index-- > 0)
            p = P(N(p)->next);
        return p;
    }
    POSITION Find(T value, POSITION startAfter = nullptr) const
    {
        Node* n = startAfter ? N(startAfter)->next : N(m_head);
        for (; n; n = n->next) {
            if (n->value == value)
                return P(n);
        }
        return nullptr;
    }

private:
    struct Node {
        T value;
        Node* prev;
        Node* next;
    };
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

    POSITION m_head = nullptr;
    POSITION m_tail = nullptr;
    int m_count = 0;
};

// A list of objects. It holds pointers only: who deletes the objects is the owner's rule
// (object lists hand ownership with the list, see DestroyKesObjList).
class CObList : public CObject, public KesPtrList<CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
};

class CPtrList : public CObject, public KesPtrList<void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    CPtrList() = default;
};

// A growable array indexed from 0.
template <typename T>
class KesArray {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return int(m_items.size()); }
    int GetUpperBound() const { return int(m_items.size()) - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int size) { m_items.resize(size > 0 ? std::size_t(size) : 0); }
    T GetAt(int index) const { return m_items.at(std::size_t(index)); }
    void SetAt(int index, T value) { m_items.at(std::size_t(index)) = value; }
    T& ElementAt(int index) { return m_items.at(std::size_t(index)); }
    T& operator[](int index) { return m_items.at(std::size_t(index)); }
    T operator[](int index) const { return m_items.at(std::size_t(index)); }
    int Add(T value)
    {
        m_items.push_back(value);
        return int(m_items.size()) - 1;
    }
    void SetAtGrow(int index, T value)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        m_items.at(std::size_t(index)) = value;
    }
    void InsertAt(int index, T value, int count = 1)
    {
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, std::size_t(count > 0 ? count : 0), value);
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= GetSize())
            return;
        int end = index + count > GetSize() ? GetSize() : index + count;
        m_items.erase(m_items.begin() + index, m_items.begin() + end);
    }
    void RemoveAll() { m_items.clear(); }
    T* GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }

private:
    std::vector<T> m_items;
};

class CPtrArray : public CObject, public KesArray<void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
class CUIntArray : public CObject, public KesArray<unsigned int> {
    DECLARE_DYNAMIC(CUIntArray)
};
class CDWordArray : public CObject, public KesArray<std::uint32_t> {
    DECLARE_DYNAMIC(CDWordArray)
};
