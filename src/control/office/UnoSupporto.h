// Internal to the office library: what the process's life and the spreadsheet adapter both
// speak to the bridge with (texts, values and properties between Qt and UNO; a bridge call's
// exception as EOfficeError), and how a document is opened on the office's desktop.
#pragma once

#include "OfficeSuite.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QVariant>

#include <QCoreApplication>
#include <memory>

namespace PonteUno {
using namespace com::sun::star;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using rtl::OUString;

inline OUString ToOU(const QString& s) {
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
inline QString ToQ(const OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

[[noreturn]] inline void Rethrow(const uno::Exception& e) {
    throw EOfficeError(ToQ(e.Message));
}

/// Runs a bridge call; a bridge exception becomes EOfficeError with its message.
template <typename F> auto Guard(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const lang::DisposedException& e) {
        throw EOfficeError(QCoreApplication::translate(
                               "UnoSupporto", "Il processo di LibreOffice non risponde: ") +
                           ToQ(e.Message));
    } catch (const uno::Exception& e) {
        Rethrow(e);
    }
}

inline Any ToAny(const QVariant& v) {
    // An invalid QVariant is written as an empty text: the office does not take a void value in
    // a data array.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Any(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Any(static_cast<sal_Int32>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Any(v.toDouble());
    default:
        return Any(ToOU(v.toString()));
    }
}

inline QVariant FromAny(const Any& a) {
    switch (a.getValueTypeClass()) {
    case uno::TypeClass_BOOLEAN:
        return a.get<bool>();
    case uno::TypeClass_BYTE:
    case uno::TypeClass_SHORT:
    case uno::TypeClass_UNSIGNED_SHORT:
    case uno::TypeClass_LONG:
    case uno::TypeClass_UNSIGNED_LONG:
    case uno::TypeClass_ENUM:
        return static_cast<int>(a.get<sal_Int32>());
    case uno::TypeClass_HYPER:
        return static_cast<qint64>(a.get<sal_Int64>());
    case uno::TypeClass_FLOAT:
    case uno::TypeClass_DOUBLE:
        return a.get<double>();
    case uno::TypeClass_STRING:
        return ToQ(a.get<OUString>());
    default:
        return QVariant();
    }
}

inline beans::PropertyValue Prop(const char* name, const Any& value) {
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}
inline Sequence<beans::PropertyValue> One(const beans::PropertyValue& p) {
    Sequence<beans::PropertyValue> props(1);
    props.getArray()[0] = p;
    return props;
}

/// Opens `url` on the office's desktop as a spreadsheet whose services come from `context`; a
/// file the office opens as something else is closed again and refused. The bridge's own
/// exceptions pass through (the caller restarts a died office).
std::unique_ptr<TSpreadsheet> ApriFoglio(const Reference<frame::XDesktop2>& desktop,
                                         const Reference<uno::XComponentContext>& context,
                                         const OUString& url,
                                         const Sequence<beans::PropertyValue>& props);
} // namespace PonteUno
