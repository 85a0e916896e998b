/* A module of resources only: the description set is its content. */
int vxtest_descmodule_marker;
