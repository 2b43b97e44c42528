/*
 * Keeps a map from class name to class record, and answers type questions by following the base
 * pointers. Registrars fill the map during static initialisation, and lookups and creation by name
 * read it afterwards.
 */
#include "platform/CObject.h"

#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, const CRuntimeClass*>& Registry()
{
    // Built on first use, so a registrar in another source file finds it ready whatever the order
    // of static initialisation.
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return true;
    }
    return false;
}

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* runtimeClass)
{
    // A second record with the same name replaces the first.
    Registry()[runtimeClass->m_lpszClassName] = runtimeClass;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    const CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}
