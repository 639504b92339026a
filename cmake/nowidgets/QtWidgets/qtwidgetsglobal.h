// Placed first on the include path of the domain library: every QtWidgets header includes
// this one, so a widget include in domain code stops the build here.
#error "huizhan_domain must not include QtWidgets headers; move the code to a ui/ folder"
