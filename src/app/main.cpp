#include "app/AppWiring.h"

int main(int argc, char** argv)
{
    return quibra::app::runClient(argc, argv);
}
