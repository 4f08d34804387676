/*
 * Every call to CalcCartOrder raises an Exception.
 */
#include "unBookingCartOrder.h"

#include "cuException.h"

namespace nuvra {

TCartOrderResult CalcCartOrder(const TCart& ACart, bool ACreate) {
  throw Exception("Расчет заказа пока недоступен");
}

}  // namespace nuvra
